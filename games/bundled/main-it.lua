-- $Name:Tutorial italiano$

-- The lessons in Italian. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Avanti" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "Non puoi."
game.inv = "Mmm... Sbagliato..."
game.use = "Non funzionerà..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "foglio",
	dsc = "La prima cosa che noti è un {foglio di carta}.",
	tak = "Prendi il foglio.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Un foglio di carta a quadretti, bianco."
		end
		p "Un foglio di carta a quadretti con sopra scritto il tuo nome."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Scrivi il tuo nome sul foglio di carta."
		end
	end,
}

pencil = obj {
	nam = "matita",
	dsc = "C'è una {matita} sul pavimento.",
	tak = "Raccogli la matita.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Una comune matita di legno."
	end,
}

apple = obj {
	nam = "mela",
	dsc = "C'è una {mela} sul tavolo.",
	tak = "Prendi una mela dal tavolo.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Mangi la mela."
		end
		p "La mela ha un aspetto invitante."
	end,
}

desk = obj {
	nam = "scrivania",
	dsc = "In questa lezione c'è una {scrivania} di legno.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Una scrivania di legno. Qualcuno ha scritto a matita alcune lettere sul suo piano."
		end
		return "Una scrivania di legno."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Scrivi alcune lettere sulla scrivania."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Tutorial",
	dsc = txtc("Benvenuto nel tutorial di narvel!") .. "^^"
		.. "Ogni schermata di un gioco è una scena. La sua descrizione ha una parte statica, che ti "
		.. "parla del luogo, e una parte dinamica, che mostra gli oggetti che vedi e ciò che accade "
		.. "loro. Le parole evidenziate sono collegamenti: sono gli oggetti su cui puoi agire e le "
		.. "uscite. Fai clic su un collegamento per agire su di esso.^^Fai clic su «Avanti» per "
		.. "cominciare la prima lezione.",
	obj = { vobj("continua", "{Avanti}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Lezione 1",
	dsc = txtc(txtb("Lezione 1")) .. "^^"
		.. "In questa lezione impari a interagire con gli oggetti. Prendi entrambi gli oggetti: fai "
		.. "clic su ciascuno con il mouse, oppure sceglilo con le frecce e premi Invio.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("avanti", "r2",
				"Ben fatto! Nota che la parte statica della descrizione della scena è stata sostituita "
				.. "dalle descrizioni degli oggetti che hai preso. Per rivederla, fai clic sul nome della "
				.. "scena in alto, oppure premi F5.^^{Avanti}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Lezione 2",
	dsc = txtc(txtb("Lezione 2")) .. "^^"
		.. "Usare l'inventario, prima parte. Gli oggetti che hai preso sono nel tuo inventario. Per "
		.. "esaminare un oggetto, fai doppio clic su di esso, oppure passa all'inventario con Tab e "
		.. "premi Invio due volte. Guarda il foglio, poi la matita.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("avanti", "r3",
				"Bene!^^{Avanti}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Lezione 3",
	dsc = txtc(txtb("Lezione 3")) .. "^^"
		.. "Usare l'inventario, seconda parte. Un oggetto dell'inventario si può usare su un altro "
		.. "oggetto. Usa la matita sulla scrivania: fai clic sulla matita, poi sulla scrivania. Poi "
		.. "guarda la scrivania. Infine prendi la mela: ti servirà nella prossima lezione.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continua", "r4",
				"^^{Avanti}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Lezione 4",
	dsc = txtc(txtb("Lezione 4")) .. "^^"
		.. "Usare l'inventario, terza parte. Scrivi sul foglio: fai clic sulla matita, poi sul foglio. "
		.. "Poi guarda il foglio. Infine mangia la mela: fai doppio clic su di essa.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continua", "r5",
				"Bene.^^{Avanti}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Lezione 5",
	dsc = txtc(txtb("Lezione 5")) .. "^^"
		.. "Spostarsi, prima parte. Puoi passare da una scena all'altra. Le uscite di questa scena "
		.. "sono i cinque collegamenti con i numeri delle lezioni. Vai alla lezione 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Questa lezione è già finita. Per favore, vai alla lezione 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Lezione 6",
	dsc = txtc(txtb("Lezione 6")) .. "^^"
		.. "Spostarsi, seconda parte. Ben fatto. Ora vai all'ultima lezione.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Questa lezione è già finita. Per favore, vai all'ultima lezione."
			return false
		end
	end,
}

theend = room {
	nam = "Ultima lezione",
	dsc = txtc(txtb("Ultima lezione")) .. "^^"
		.. "Ora conosci le basi. Il menu, che si apre con Esc o con l'icona del menu, ti permette di "
		.. "scegliere un gioco, salvare e caricare la partita, e altro ancora.^^Buona fortuna!^^Puoi "
		.. "scaricare giochi dal catalogo dei giochi:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musica: «Narvel Theme», un loop sintetizzato per questo tutorial.",
	obj = { vway("keys", "Vedi l'{elenco delle scorciatoie da tastiera}.", "help") },
}

help = room {
	nam = "Scorciatoie da tastiera",
	dsc = "Esc - menu^"
		.. "Alt+Q - esci^"
		.. "Alt+Invio - schermo intero o finestra^"
		.. "F5 - aggiorna la scena^"
		.. "Spazio e Backspace - scorri la descrizione della scena^"
		.. "Tab e Maiusc+Tab - passa da una zona attiva all'altra^"
		.. "PagSu e PagGiù - scorri la zona attiva^"
		.. "Frecce sinistra e destra - scegli un collegamento nella zona attiva^"
		.. "F2 - salva la partita^"
		.. "F3 - carica una partita^"
		.. "F8 - salvataggio rapido^"
		.. "F9 - caricamento rapido^^"
		.. "Le frecce su e giù funzionano secondo la modalità della tastiera scelta nelle impostazioni:^"
		.. "«Scorrimento» - le frecce scorrono la zona attiva; con Maiusc o Alt scelgono i collegamenti^"
		.. "«Collegamenti» - le frecce scelgono i collegamenti; con Maiusc o Alt scorrono la zona attiva^"
		.. "«Intelligente» - le frecce scelgono i collegamenti visibili e scorrono quando non ce ne sono; con Maiusc scelgono i collegamenti, con Alt scorrono",
	obj = { vway("cmdline", "Vedi i {parametri della riga di comando}.", "help2") },
}

help2 = room {
	nam = "Parametri della riga di comando",
	dsc = "-nosound - gioca senza audio^"
		.. "-debug - modalità di debug, per gli autori di giochi^"
		.. "-theme NOME - usa il tema NOME^"
		.. "-game NOME - avvia il gioco NOME^"
		.. "-themespath PERCORSO - la cartella dei temi^"
		.. "-gamespath PERCORSO - la cartella dei giochi^"
		.. "-window - gioca in una finestra^"
		.. "-fullscreen - gioca a schermo intero^"
		.. "-noautosave - non salvare mai la partita automaticamente^"
		.. "-encode FILE.lua [CODIFICATO] - codifica un file Lua, da eseguire poi con doencfile^"
		.. "-mode [LxA] - la risoluzione, scritta come larghezza x altezza, per esempio 800x600",
	obj = { vway("keys", "Vedi l'{elenco delle scorciatoie da tastiera}.", "help") },
}
