-- $Name:Nederlandstalige Snelstart Training$

-- The lessons in Dutch: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "Dat kan niet.",
	inv = "Hmm... Verkeerd...",
	use = "Dat werkt niet...",

	paper_nam = "papier",
	paper_dsc = "Het eerste wat je opvalt is een {vel papier}.",
	paper_tak = "Je pakt het papier.",
	paper_blank = "Een leeg vel ruitjespapier.",
	paper_written = "Een vel ruitjespapier met jouw naam erop.",
	paper_write = "Je schrijft je naam op het vel papier.",

	pencil_nam = "potlood",
	pencil_dsc = "Er ligt een {potlood} op de vloer.",
	pencil_tak = "Je raapt het potlood op.",
	pencil_look = "Een gewoon houten potlood.",

	apple_nam = "appel",
	apple_dsc = "Er ligt een {appel} op de tafel.",
	apple_tak = "Je pakt een appel van de tafel.",
	apple_eat = "Je eet de appel op.",
	apple_look = "De appel ziet er smakelijk uit.",

	desk_nam = "bureau",
	desk_dsc = "In deze les staat een houten {bureau}.",
	desk_written = "Een houten bureau. Iemand heeft met potlood een paar letters op het blad geschreven.",
	desk_look = "Een houten bureau.",
	desk_write = "Je schrijft een paar letters op het bureau.",

	main_nam = "Snelstart Training",
	main_dsc = txtc("Welkom bij de snelstart training van narvel!") .. "^^"
		.. "Elk scherm van een spel is een scène. De beschrijving ervan heeft een statisch deel, dat "
		.. "je over de plek vertelt, en een dynamisch deel, dat de voorwerpen laat zien die je ziet en "
		.. "wat er met ze gebeurt. De gemarkeerde woorden zijn koppelingen: het zijn de voorwerpen "
		.. "waarmee je iets kunt doen en de uitgangen. Klik op een koppeling om er iets mee te "
		.. "doen.^^Klik op \"Verder\" om met de eerste les te beginnen.",
	main_next_nam = "continue",
	main_next = "{Verder}",

	r1_nam = "Les 1",
	r1_dsc = txtc(txtb("Les 1")) .. "^^"
		.. "In deze les leer je omgaan met voorwerpen. Pak beide voorwerpen: klik met de muis op elk "
		.. "ervan, of kies het met de pijltjestoetsen en druk op Enter.",
	r1_next_nam = "continue",
	r1_done = "Goed gedaan! Zie je dat het statische deel van de scènebeschrijving is vervangen door de "
		.. "beschrijvingen van de voorwerpen die je hebt gepakt? Klik bovenaan op de naam van de scène "
		.. "of druk op F5 om het weer te zien.^^{Verder}",

	r2_nam = "Les 2",
	r2_dsc = txtc(txtb("Les 2")) .. "^^"
		.. "De inventaris gebruiken, deel één. De voorwerpen die je hebt gepakt zitten in je "
		.. "inventaris. Om een voorwerp te bekijken, dubbelklik je erop, of ga je met Tab naar de "
		.. "inventaris en druk je twee keer op Enter. Bekijk het papier en daarna het potlood.",
	r2_next_nam = "continue",
	r2_done = "Goed!^^{Verder}",

	r3_nam = "Les 3",
	r3_dsc = txtc(txtb("Les 3")) .. "^^"
		.. "De inventaris gebruiken, deel twee. Een voorwerp uit de inventaris kun je op een ander "
		.. "voorwerp gebruiken. Gebruik het potlood op het bureau: klik eerst op het potlood en dan op "
		.. "het bureau. Bekijk daarna het bureau. Pak tot slot de appel: die heb je in de volgende les "
		.. "nodig.",
	r3_next_nam = "continue",
	r3_done = "^^{Verder}",

	r4_nam = "Les 4",
	r4_dsc = txtc(txtb("Les 4")) .. "^^"
		.. "De inventaris gebruiken, deel drie. Schrijf op het papier: klik eerst op het potlood en "
		.. "dan op het papier. Bekijk daarna het papier. Eet tot slot de appel op: dubbelklik erop.",
	r4_next_nam = "continue",
	r4_done = "Goed.^^{Verder}",

	r5_nam = "Les 5",
	r5_dsc = txtc(txtb("Les 5")) .. "^^"
		.. "Verplaatsen, deel één. Je kunt van de ene scène naar de andere gaan. De uitgangen van deze "
		.. "scène zijn de vijf koppelingen met de nummers van de lessen. Ga naar les 6.",
	r5_refused = "Deze les is al afgelopen. Ga alsjeblieft naar les 6.",

	r6_nam = "Les 6",
	r6_dsc = txtc(txtb("Les 6")) .. "^^"
		.. "Verplaatsen, deel twee. Goed gedaan. Ga nu naar de laatste les.",
	r6_refused = "Deze les is al afgelopen. Ga alsjeblieft naar de laatste les.",

	theend_nam = "Laatste les",
	theend_dsc = txtc(txtb("Laatste les")) .. "^^"
		.. "Je kent nu de basis. Met het menu, dat je opent met Esc of met het menupictogram, kun je "
		.. "een spel kiezen, je spel opslaan en laden, en nog veel meer.^^Veel succes!^^Spellen kun je "
		.. "downloaden uit de spellencatalogus:^"
		.. txtc(txtu("https://games.narvel.example.org")) .. "^^"
		.. "Muziek: \"Narvel Theme\", een lus die voor deze training is gesynthetiseerd.",
	theend_keys = "Zie de {lijst met sneltoetsen}.",

	help_nam = "Sneltoetsen",
	help_dsc = "Esc - menu^"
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
	help_cmdline = "Zie de {opdrachtregelparameters}.",

	help2_nam = "Opdrachtregelparameters",
	help2_dsc = "-nosound - spelen zonder geluid^"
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
	help2_keys = "Zie de {lijst met sneltoetsen}.",
}
