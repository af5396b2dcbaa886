-- $Name:Nederlandstalige Snelstart Training$

-- The lessons in Dutch. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Verder" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "Dat kan niet."
game.inv = "Hmm... Verkeerd..."
game.use = "Dat werkt niet..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "papier",
	dsc = "Het eerste wat je opvalt is een {vel papier}.",
	tak = "Je pakt het papier.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Een leeg vel ruitjespapier."
		end
		p "Een vel ruitjespapier met jouw naam erop."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Je schrijft je naam op het vel papier."
		end
	end,
}

pencil = obj {
	nam = "potlood",
	dsc = "Er ligt een {potlood} op de vloer.",
	tak = "Je raapt het potlood op.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Een gewoon houten potlood."
	end,
}

apple = obj {
	nam = "appel",
	dsc = "Er ligt een {appel} op de tafel.",
	tak = "Je pakt een appel van de tafel.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Je eet de appel op."
		end
		p "De appel ziet er smakelijk uit."
	end,
}

desk = obj {
	nam = "bureau",
	dsc = "In deze les staat een houten {bureau}.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Een houten bureau. Iemand heeft met potlood een paar letters op het blad geschreven."
		end
		return "Een houten bureau."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Je schrijft een paar letters op het bureau."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Snelstart Training",
	dsc = txtc("Welkom bij de snelstart training van narvel!") .. "^^"
		.. "Elk scherm van een spel is een scène. De beschrijving ervan heeft een statisch deel, dat "
		.. "je over de plek vertelt, en een dynamisch deel, dat de voorwerpen laat zien die je ziet en "
		.. "wat er met ze gebeurt. De gemarkeerde woorden zijn koppelingen: het zijn de voorwerpen "
		.. "waarmee je iets kunt doen en de uitgangen. Klik op een koppeling om er iets mee te "
		.. "doen.^^Klik op \"Verder\" om met de eerste les te beginnen.",
	obj = { vobj("continue", "{Verder}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Les 1",
	dsc = txtc(txtb("Les 1")) .. "^^"
		.. "In deze les leer je omgaan met voorwerpen. Pak beide voorwerpen: klik met de muis op elk "
		.. "ervan, of kies het met de pijltjestoetsen en druk op Enter.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Goed gedaan! Zie je dat het statische deel van de scènebeschrijving is vervangen door de "
				.. "beschrijvingen van de voorwerpen die je hebt gepakt? Klik bovenaan op de naam van de scène "
				.. "of druk op F5 om het weer te zien.^^{Verder}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Les 2",
	dsc = txtc(txtb("Les 2")) .. "^^"
		.. "De inventaris gebruiken, deel één. De voorwerpen die je hebt gepakt zitten in je "
		.. "inventaris. Om een voorwerp te bekijken, dubbelklik je erop, of ga je met Tab naar de "
		.. "inventaris en druk je twee keer op Enter. Bekijk het papier en daarna het potlood.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Goed!^^{Verder}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Les 3",
	dsc = txtc(txtb("Les 3")) .. "^^"
		.. "De inventaris gebruiken, deel twee. Een voorwerp uit de inventaris kun je op een ander "
		.. "voorwerp gebruiken. Gebruik het potlood op het bureau: klik eerst op het potlood en dan op "
		.. "het bureau. Bekijk daarna het bureau. Pak tot slot de appel: die heb je in de volgende les "
		.. "nodig.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Verder}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Les 4",
	dsc = txtc(txtb("Les 4")) .. "^^"
		.. "De inventaris gebruiken, deel drie. Schrijf op het papier: klik eerst op het potlood en "
		.. "dan op het papier. Bekijk daarna het papier. Eet tot slot de appel op: dubbelklik erop.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Goed.^^{Verder}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Les 5",
	dsc = txtc(txtb("Les 5")) .. "^^"
		.. "Verplaatsen, deel één. Je kunt van de ene scène naar de andere gaan. De uitgangen van deze "
		.. "scène zijn de vijf koppelingen met de nummers van de lessen. Ga naar les 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Deze les is al afgelopen. Ga alsjeblieft naar les 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Les 6",
	dsc = txtc(txtb("Les 6")) .. "^^"
		.. "Verplaatsen, deel twee. Goed gedaan. Ga nu naar de laatste les.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Deze les is al afgelopen. Ga alsjeblieft naar de laatste les."
			return false
		end
	end,
}

theend = room {
	nam = "Laatste les",
	dsc = txtc(txtb("Laatste les")) .. "^^"
		.. "Je kent nu de basis. Met het menu, dat je opent met Esc of met het menupictogram, kun je "
		.. "een spel kiezen, je spel opslaan en laden, en nog veel meer.^^Veel succes!^^Spellen kun je "
		.. "downloaden uit de spellencatalogus:^"
		.. txtc(txtu("https://games.narvel.example.org")) .. "^^"
		.. "Muziek: \"Narvel Theme\", een lus die voor deze training is gesynthetiseerd.",
	obj = { vway("keys", "Zie de {lijst met sneltoetsen}.", "help") },
}

help = room {
	nam = "Sneltoetsen",
	dsc = "Esc - menu^"
		.. "Alt+Q - afsluiten^"
		.. "Alt+Enter - volledig scherm of venster^"
		.. "F5 - de scène vernieuwen^"
		.. "Spatie en Backspace - de scènebeschrijving scrollen^"
		.. "Tab en Shift+Tab - wisselen tussen de actieve zones^"
		.. "PgUp en PgDn - de actieve zone scrollen^"
		.. "Pijltjes links en rechts - een koppeling kiezen in de actieve zone^"
		.. "F2 - het spel opslaan^"
		.. "F3 - een spel laden^"
		.. "F8 - snel opslaan^"
		.. "F9 - snel laden^^"
		.. "De pijltjes omhoog en omlaag werken volgens de toetsenbordmodus die in de instellingen is gekozen:^"
		.. "\"Scrollen\" - de pijltjes scrollen de actieve zone; met Shift of Alt kiezen ze koppelingen^"
		.. "\"Koppelingen\" - de pijltjes kiezen koppelingen; met Shift of Alt scrollen ze de actieve zone^"
		.. "\"Slim\" - de pijltjes kiezen de zichtbare koppelingen en scrollen als er geen zijn; met Shift kiezen ze koppelingen, met Alt scrollen ze",
	obj = { vway("cmdline", "Zie de {opdrachtregelparameters}.", "help2") },
}

help2 = room {
	nam = "Opdrachtregelparameters",
	dsc = "-nosound - spelen zonder geluid^"
		.. "-debug - debugmodus, voor makers van spellen^"
		.. "-theme NAAM - het thema NAAM gebruiken^"
		.. "-game NAAM - het spel NAAM starten^"
		.. "-themespath PAD - de map met de thema's^"
		.. "-gamespath PAD - de map met de spellen^"
		.. "-window - spelen in een venster^"
		.. "-fullscreen - spelen op volledig scherm^"
		.. "-noautosave - het spel nooit automatisch opslaan^"
		.. "-encode BESTAND.lua [GECODEERD] - een Lua-bestand coderen, om het met doencfile uit te voeren^"
		.. "-mode [BxH] - de resolutie, geschreven als breedte x hoogte, bijvoorbeeld 800x600",
	obj = { vway("keys", "Zie de {lijst met sneltoetsen}.", "help") },
}
