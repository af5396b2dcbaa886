-- $Name:Tutorial italiano$

-- The lessons in Italian: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "Non puoi.",
	inv = "Mmm... Sbagliato...",
	use = "Non funzionerà...",

	paper_nam = "foglio",
	paper_dsc = "La prima cosa che noti è un {foglio di carta}.",
	paper_tak = "Prendi il foglio.",
	paper_blank = "Un foglio di carta a quadretti, bianco.",
	paper_written = "Un foglio di carta a quadretti con sopra scritto il tuo nome.",
	paper_write = "Scrivi il tuo nome sul foglio di carta.",

	pencil_nam = "matita",
	pencil_dsc = "C'è una {matita} sul pavimento.",
	pencil_tak = "Raccogli la matita.",
	pencil_look = "Una comune matita di legno.",

	apple_nam = "mela",
	apple_dsc = "C'è una {mela} sul tavolo.",
	apple_tak = "Prendi una mela dal tavolo.",
	apple_eat = "Mangi la mela.",
	apple_look = "La mela ha un aspetto invitante.",

	desk_nam = "scrivania",
	desk_dsc = "In questa lezione c'è una {scrivania} di legno.",
	desk_written = "Una scrivania di legno. Qualcuno ha scritto a matita alcune lettere sul suo piano.",
	desk_look = "Una scrivania di legno.",
	desk_write = "Scrivi alcune lettere sulla scrivania.",

	main_nam = "Tutorial",
	main_dsc = txtc("Benvenuto nel tutorial di narvel!") .. "^^"
		.. "Ogni schermata di un gioco è una scena. La sua descrizione ha una parte statica, che ti "
		.. "parla del luogo, e una parte dinamica, che mostra gli oggetti che vedi e ciò che accade "
		.. "loro. Le parole evidenziate sono collegamenti: sono gli oggetti su cui puoi agire e le "
		.. "uscite. Fai clic su un collegamento per agire su di esso.^^Fai clic su «Avanti» per "
		.. "cominciare la prima lezione.",
	main_next_nam = "continua",
	main_next = "{Avanti}",

	r1_nam = "Lezione 1",
	r1_dsc = txtc(txtb("Lezione 1")) .. "^^"
		.. "In questa lezione impari a interagire con gli oggetti. Prendi entrambi gli oggetti: fai "
		.. "clic su ciascuno con il mouse, oppure sceglilo con le frecce e premi Invio.",
	r1_next_nam = "avanti",
	r1_done = "Ben fatto! Nota che la parte statica della descrizione della scena è stata sostituita "
		.. "dalle descrizioni degli oggetti che hai preso. Per rivederla, fai clic sul nome della "
		.. "scena in alto, oppure premi F5.^^{Avanti}",

	r2_nam = "Lezione 2",
	r2_dsc = txtc(txtb("Lezione 2")) .. "^^"
		.. "Usare l'inventario, prima parte. Gli oggetti che hai preso sono nel tuo inventario. Per "
		.. "esaminare un oggetto, fai doppio clic su di esso, oppure passa all'inventario con Tab e "
		.. "premi Invio due volte. Guarda il foglio, poi la matita.",
	r2_next_nam = "avanti",
	r2_done = "Bene!^^{Avanti}",

	r3_nam = "Lezione 3",
	r3_dsc = txtc(txtb("Lezione 3")) .. "^^"
		.. "Usare l'inventario, seconda parte. Un oggetto dell'inventario si può usare su un altro "
		.. "oggetto. Usa la matita sulla scrivania: fai clic sulla matita, poi sulla scrivania. Poi "
		.. "guarda la scrivania. Infine prendi la mela: ti servirà nella prossima lezione.",
	r3_next_nam = "continua",
	r3_done = "^^{Avanti}",

	r4_nam = "Lezione 4",
	r4_dsc = txtc(txtb("Lezione 4")) .. "^^"
		.. "Usare l'inventario, terza parte. Scrivi sul foglio: fai clic sulla matita, poi sul foglio. "
		.. "Poi guarda il foglio. Infine mangia la mela: fai doppio clic su di essa.",
	r4_next_nam = "continua",
	r4_done = "Bene.^^{Avanti}",

	r5_nam = "Lezione 5",
	r5_dsc = txtc(txtb("Lezione 5")) .. "^^"
		.. "Spostarsi, prima parte. Puoi passare da una scena all'altra. Le uscite di questa scena "
		.. "sono i cinque collegamenti con i numeri delle lezioni. Vai alla lezione 6.",
	r5_refused = "Questa lezione è già finita. Per favore, vai alla lezione 6.",

	r6_nam = "Lezione 6",
	r6_dsc = txtc(txtb("Lezione 6")) .. "^^"
		.. "Spostarsi, seconda parte. Ben fatto. Ora vai all'ultima lezione.",
	r6_refused = "Questa lezione è già finita. Per favore, vai all'ultima lezione.",

	theend_nam = "Ultima lezione",
	theend_dsc = txtc(txtb("Ultima lezione")) .. "^^"
		.. "Ora conosci le basi. Il menu, che si apre con Esc o con l'icona del menu, ti permette di "
		.. "scegliere un gioco, salvare e caricare la partita, e altro ancora.^^Buona fortuna!^^Puoi "
		.. "scaricare giochi dal catalogo dei giochi:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musica: «Narvel Theme», un loop sintetizzato per questo tutorial.",
	theend_keys = "Vedi l'{elenco delle scorciatoie da tastiera}.",

	help_nam = "Scorciatoie da tastiera",
	help_dsc = "Esc - menu^"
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
	help_cmdline = "Vedi i {parametri della riga di comando}.",

	help2_nam = "Parametri della riga di comando",
	help2_dsc = "-nosound - gioca senza audio^"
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
	help2_keys = "Vedi l'{elenco delle scorciatoie da tastiera}.",
}
