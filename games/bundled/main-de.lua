-- $Name:Deutsche Einführung$

-- The lessons in German: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "Das geht nicht.",
	inv = "Hmm... Falsch...",
	use = "Das funktioniert nicht...",

	paper_nam = "Papier",
	paper_dsc = "Als Erstes fällt dir ein {Blatt Papier} auf.",
	paper_tak = "Du nimmst das Papier.",
	paper_blank = "Ein leeres, kariertes Blatt Papier.",
	paper_written = "Ein kariertes Blatt Papier, auf dem dein Name steht.",
	paper_write = "Du schreibst deinen Namen auf das Blatt Papier.",

	pencil_nam = "Bleistift",
	pencil_dsc = "Auf dem Boden liegt ein {Bleistift}.",
	pencil_tak = "Du hebst den Bleistift auf.",
	pencil_look = "Ein gewöhnlicher Bleistift aus Holz.",

	apple_nam = "Apfel",
	apple_dsc = "Auf dem Tisch liegt ein {Apfel}.",
	apple_tak = "Du nimmst einen Apfel vom Tisch.",
	apple_eat = "Du isst den Apfel.",
	apple_look = "Der Apfel sieht appetitlich aus.",

	desk_nam = "Tisch",
	desk_dsc = "In dieser Lektion steht ein {Tisch} aus Holz.",
	desk_written = "Ein Holztisch. Jemand hat mit Bleistift ein paar Buchstaben auf die Tischplatte geschrieben.",
	desk_look = "Ein Holztisch.",
	desk_write = "Du schreibst ein paar Buchstaben auf den Tisch.",

	main_nam = "Einführung",
	main_dsc = txtc("Willkommen zur Einführung in narvel!") .. "^^"
		.. "Jeder Bildschirm eines Spiels ist eine Szene. Ihre Beschreibung hat einen statischen Teil, "
		.. "der dir den Ort beschreibt, und einen dynamischen Teil, der die Gegenstände zeigt, die du "
		.. "siehst, und was mit ihnen geschieht. Die hervorgehobenen Wörter sind Verweise: Das sind "
		.. "die Gegenstände, mit denen du etwas tun kannst, und die Wege hinaus. Klicke auf einen "
		.. "Verweis, um ihn zu benutzen.^^Klicke auf „Weiter“, um mit der ersten Lektion zu beginnen.",
	main_next_nam = "continue",
	main_next = "{Weiter}",

	r1_nam = "Lektion 1",
	r1_dsc = txtc(txtb("Lektion 1")) .. "^^"
		.. "In dieser Lektion lernst du, mit Gegenständen umzugehen. Nimm beide Gegenstände: Klicke "
		.. "mit der Maus auf jeden von ihnen, oder wähle ihn mit den Pfeiltasten aus und drücke "
		.. "[Eingabe].",
	r1_next_nam = "continue",
	r1_done = "Gut gemacht! Beachte, dass der statische Teil der Szenenbeschreibung durch die "
		.. "Beschreibungen der Gegenstände ersetzt wurde, die du genommen hast. Um ihn wieder zu "
		.. "sehen, klicke oben auf den Namen der Szene oder drücke [F5].^^{Weiter}",

	r2_nam = "Lektion 2",
	r2_dsc = txtc(txtb("Lektion 2")) .. "^^"
		.. "Das Inventar benutzen, Teil eins. Die Gegenstände, die du genommen hast, sind in deinem "
		.. "Inventar. Um einen Gegenstand anzusehen, doppelklicke auf ihn, oder wechsle mit [Tab] ins "
		.. "Inventar und drücke zweimal [Eingabe]. Sieh dir das Papier an, dann den Bleistift.",
	r2_next_nam = "continue",
	r2_done = "Gut!^^{Weiter}",

	r3_nam = "Lektion 3",
	r3_dsc = txtc(txtb("Lektion 3")) .. "^^"
		.. "Das Inventar benutzen, Teil zwei. Einen Gegenstand aus dem Inventar kann man auf einen "
		.. "anderen Gegenstand anwenden. Wende den Bleistift auf den Tisch an: Klicke erst auf den "
		.. "Bleistift, dann auf den Tisch. Sieh dir danach den Tisch an. Zum Schluss nimm den Apfel: "
		.. "Du brauchst ihn in der nächsten Lektion.",
	r3_next_nam = "continue",
	r3_done = "^^{Weiter}",

	r4_nam = "Lektion 4",
	r4_dsc = txtc(txtb("Lektion 4")) .. "^^"
		.. "Das Inventar benutzen, Teil drei. Schreib etwas auf das Papier: Klicke erst auf den "
		.. "Bleistift, dann auf das Papier. Sieh dir danach das Papier an. Zum Schluss iss den Apfel: "
		.. "Doppelklicke auf ihn.",
	r4_next_nam = "continue",
	r4_done = "Gut.^^{Weiter}",

	r5_nam = "Lektion 5",
	r5_dsc = txtc(txtb("Lektion 5")) .. "^^"
		.. "Sich bewegen, Teil eins. Du kannst von einer Szene in eine andere gehen. Die Wege aus "
		.. "dieser Szene sind die fünf Verweise mit den Nummern der Lektionen. Geh zu Lektion 6.",
	r5_refused = "Diese Lektion ist schon abgeschlossen. Bitte geh zu Lektion 6.",

	r6_nam = "Lektion 6",
	r6_dsc = txtc(txtb("Lektion 6")) .. "^^"
		.. "Sich bewegen, Teil zwei. Gut gemacht. Geh jetzt zur letzten Lektion.",
	r6_refused = "Diese Lektion ist schon abgeschlossen. Bitte geh zur letzten Lektion.",

	theend_nam = "Letzte Lektion",
	theend_dsc = txtc(txtb("Letzte Lektion")) .. "^^"
		.. "Jetzt kennst du das Wichtigste. Im Menü, das du mit [Esc] oder über das Menüsymbol "
		.. "öffnest, kannst du ein Spiel wählen, dein Spiel speichern und laden und noch mehr.^^Viel "
		.. "Glück!^^Spiele kannst du aus dem Spielekatalog herunterladen:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musik: „Narvel Theme“, eine für diese Einführung synthetisierte Schleife.",
	theend_keys = "Siehe die {Liste der Tastenkürzel}.",

	help_nam = "Tastenkürzel",
	help_dsc = "[Esc] - Menü^"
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
	help_cmdline = "Siehe die {Kommandozeilenparameter}.",

	help2_nam = "Kommandozeilenparameter",
	help2_dsc = "-nosound - ohne Ton spielen^"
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
	help2_keys = "Siehe die {Liste der Tastenkürzel}.",
}
