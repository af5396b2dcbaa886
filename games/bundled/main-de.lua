-- $Name:Deutsche Einführung$

-- The lessons in German. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Weiter" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "Das geht nicht."
game.inv = "Hmm... Falsch..."
game.use = "Das funktioniert nicht..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "Papier",
	dsc = "Als Erstes fällt dir ein {Blatt Papier} auf.",
	tak = "Du nimmst das Papier.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Ein leeres, kariertes Blatt Papier."
		end
		p "Ein kariertes Blatt Papier, auf dem dein Name steht."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Du schreibst deinen Namen auf das Blatt Papier."
		end
	end,
}

pencil = obj {
	nam = "Bleistift",
	dsc = "Auf dem Boden liegt ein {Bleistift}.",
	tak = "Du hebst den Bleistift auf.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Ein gewöhnlicher Bleistift aus Holz."
	end,
}

apple = obj {
	nam = "Apfel",
	dsc = "Auf dem Tisch liegt ein {Apfel}.",
	tak = "Du nimmst einen Apfel vom Tisch.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Du isst den Apfel."
		end
		p "Der Apfel sieht appetitlich aus."
	end,
}

desk = obj {
	nam = "Tisch",
	dsc = "In dieser Lektion steht ein {Tisch} aus Holz.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Ein Holztisch. Jemand hat mit Bleistift ein paar Buchstaben auf die Tischplatte geschrieben."
		end
		return "Ein Holztisch."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Du schreibst ein paar Buchstaben auf den Tisch."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Einführung",
	dsc = txtc("Willkommen zur Einführung in narvel!") .. "^^"
		.. "Jeder Bildschirm eines Spiels ist eine Szene. Ihre Beschreibung hat einen statischen Teil, "
		.. "der dir den Ort beschreibt, und einen dynamischen Teil, der die Gegenstände zeigt, die du "
		.. "siehst, und was mit ihnen geschieht. Die hervorgehobenen Wörter sind Verweise: Das sind "
		.. "die Gegenstände, mit denen du etwas tun kannst, und die Wege hinaus. Klicke auf einen "
		.. "Verweis, um ihn zu benutzen.^^Klicke auf „Weiter“, um mit der ersten Lektion zu beginnen.",
	obj = { vobj("continue", "{Weiter}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Lektion 1",
	dsc = txtc(txtb("Lektion 1")) .. "^^"
		.. "In dieser Lektion lernst du, mit Gegenständen umzugehen. Nimm beide Gegenstände: Klicke "
		.. "mit der Maus auf jeden von ihnen, oder wähle ihn mit den Pfeiltasten aus und drücke "
		.. "[Eingabe].",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Gut gemacht! Beachte, dass der statische Teil der Szenenbeschreibung durch die "
				.. "Beschreibungen der Gegenstände ersetzt wurde, die du genommen hast. Um ihn wieder zu "
				.. "sehen, klicke oben auf den Namen der Szene oder drücke [F5].^^{Weiter}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Lektion 2",
	dsc = txtc(txtb("Lektion 2")) .. "^^"
		.. "Das Inventar benutzen, Teil eins. Die Gegenstände, die du genommen hast, sind in deinem "
		.. "Inventar. Um einen Gegenstand anzusehen, doppelklicke auf ihn, oder wechsle mit [Tab] ins "
		.. "Inventar und drücke zweimal [Eingabe]. Sieh dir das Papier an, dann den Bleistift.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Gut!^^{Weiter}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Lektion 3",
	dsc = txtc(txtb("Lektion 3")) .. "^^"
		.. "Das Inventar benutzen, Teil zwei. Einen Gegenstand aus dem Inventar kann man auf einen "
		.. "anderen Gegenstand anwenden. Wende den Bleistift auf den Tisch an: Klicke erst auf den "
		.. "Bleistift, dann auf den Tisch. Sieh dir danach den Tisch an. Zum Schluss nimm den Apfel: "
		.. "Du brauchst ihn in der nächsten Lektion.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Weiter}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Lektion 4",
	dsc = txtc(txtb("Lektion 4")) .. "^^"
		.. "Das Inventar benutzen, Teil drei. Schreib etwas auf das Papier: Klicke erst auf den "
		.. "Bleistift, dann auf das Papier. Sieh dir danach das Papier an. Zum Schluss iss den Apfel: "
		.. "Doppelklicke auf ihn.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Gut.^^{Weiter}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Lektion 5",
	dsc = txtc(txtb("Lektion 5")) .. "^^"
		.. "Sich bewegen, Teil eins. Du kannst von einer Szene in eine andere gehen. Die Wege aus "
		.. "dieser Szene sind die fünf Verweise mit den Nummern der Lektionen. Geh zu Lektion 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Diese Lektion ist schon abgeschlossen. Bitte geh zu Lektion 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Lektion 6",
	dsc = txtc(txtb("Lektion 6")) .. "^^"
		.. "Sich bewegen, Teil zwei. Gut gemacht. Geh jetzt zur letzten Lektion.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Diese Lektion ist schon abgeschlossen. Bitte geh zur letzten Lektion."
			return false
		end
	end,
}

theend = room {
	nam = "Letzte Lektion",
	dsc = txtc(txtb("Letzte Lektion")) .. "^^"
		.. "Jetzt kennst du das Wichtigste. Im Menü, das du mit [Esc] oder über das Menüsymbol "
		.. "öffnest, kannst du ein Spiel wählen, dein Spiel speichern und laden und noch mehr.^^Viel "
		.. "Glück!^^Spiele kannst du aus dem Spielekatalog herunterladen:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musik: „Narvel Theme“, eine für diese Einführung synthetisierte Schleife.",
	obj = { vway("keys", "Siehe die {Liste der Tastenkürzel}.", "help") },
}

help = room {
	nam = "Tastenkürzel",
	dsc = "[Esc] - Menü^"
		.. "[Alt]+[Q] - Beenden^"
		.. "[Alt]+[Eingabe] - Vollbild oder Fenster^"
		.. "[F5] - die Szene neu anzeigen^"
		.. "[Leertaste] und [Rücktaste] - die Szenenbeschreibung blättern^"
		.. "[Tab] und [Umschalt]+[Tab] - zwischen den aktiven Bereichen wechseln^"
		.. "[Bild auf] und [Bild ab] - den aktiven Bereich blättern^"
		.. "[Pfeil links] und [Pfeil rechts] - einen Verweis im aktiven Bereich wählen^"
		.. "[F2] - das Spiel speichern^"
		.. "[F3] - ein Spiel laden^"
		.. "[F8] - schnell speichern^"
		.. "[F9] - schnell laden^^"
		.. "Die Pfeiltasten [Pfeil auf] und [Pfeil ab] wirken je nach dem Tastaturmodus, der in den Einstellungen gewählt ist:^"
		.. "„Blättern“ - die Pfeile blättern den aktiven Bereich; mit [Umschalt] oder [Alt] wählen sie Verweise^"
		.. "„Verweise“ - die Pfeile wählen Verweise; mit [Umschalt] oder [Alt] blättern sie den aktiven Bereich^"
		.. "„Intelligent“ - die Pfeile wählen die sichtbaren Verweise und blättern, wenn keine da sind; mit [Umschalt] wählen sie Verweise, mit [Alt] blättern sie",
	obj = { vway("cmdline", "Siehe die {Kommandozeilenparameter}.", "help2") },
}

help2 = room {
	nam = "Kommandozeilenparameter",
	dsc = "-nosound - ohne Ton spielen^"
		.. "-debug - Fehlersuchmodus, für Spieleautoren^"
		.. "-theme NAME - das Thema NAME verwenden^"
		.. "-game NAME - das Spiel NAME starten^"
		.. "-themespath PFAD - der Ordner der Themen^"
		.. "-gamespath PFAD - der Ordner der Spiele^"
		.. "-window - im Fenster spielen^"
		.. "-fullscreen - im Vollbild spielen^"
		.. "-noautosave - das Spiel nie automatisch speichern^"
		.. "-encode DATEI.lua [KODIERT] - eine Lua-Datei kodieren, die dann mit doencfile ausgeführt wird^"
		.. "-mode [BxH] - die Auflösung als Breite x Höhe, zum Beispiel 800x600",
	obj = { vway("keys", "Siehe die {Liste der Tastenkürzel}.", "help") },
}
