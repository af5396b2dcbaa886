-- $Name:Tutoriel français$

-- The lessons in French: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "Impossible.",
	inv = "Hmm... Ce n'est pas ça...",
	use = "Ça ne marchera pas...",

	paper_nam = "papier",
	paper_dsc = "La première chose que vous remarquez est une {feuille de papier}.",
	paper_tak = "Vous prenez le papier.",
	paper_blank = "Une feuille de papier quadrillé, vierge.",
	paper_written = "Une feuille de papier quadrillé, avec votre nom écrit dessus.",
	paper_write = "Vous écrivez votre nom sur la feuille de papier.",

	pencil_nam = "crayon",
	pencil_dsc = "Il y a un {crayon} par terre.",
	pencil_tak = "Vous ramassez le crayon.",
	pencil_look = "Un crayon de bois ordinaire.",

	apple_nam = "pomme",
	apple_dsc = "Il y a une {pomme} sur la table.",
	apple_tak = "Vous prenez une pomme sur la table.",
	apple_eat = "Vous mangez la pomme.",
	apple_look = "La pomme a l'air appétissante.",

	desk_nam = "bureau",
	desk_dsc = "Il y a un {bureau} en bois dans cette leçon.",
	desk_written = "Un bureau en bois. Quelqu'un a écrit quelques lettres au crayon sur son plateau.",
	desk_look = "Un bureau en bois.",
	desk_write = "Vous écrivez quelques lettres sur le bureau.",

	main_nam = "Tutoriel",
	main_dsc = txtc("Bienvenue dans le tutoriel de narvel !") .. "^^"
		.. "Chaque écran d'un jeu est une scène. Sa description a une partie statique, qui vous parle "
		.. "du lieu, et une partie dynamique, qui montre les objets que vous voyez et ce qui leur "
		.. "arrive. Les mots mis en valeur sont des liens : ce sont les objets sur lesquels vous "
		.. "pouvez agir et les sorties. Cliquez sur un lien pour agir dessus.^^Cliquez sur « Suivant » "
		.. "pour commencer la première leçon.",
	main_next_nam = "continue",
	main_next = "{Suivant}",

	r1_nam = "Leçon 1",
	r1_dsc = txtc(txtb("Leçon 1")) .. "^^"
		.. "Dans cette leçon, vous apprenez à interagir avec les objets. Prenez les deux objets : "
		.. "cliquez sur chacun d'eux avec la souris, ou choisissez-le avec les flèches et appuyez sur "
		.. "Entrée.",
	r1_next_nam = "continue",
	r1_done = "Bravo ! Remarquez que la partie statique de la description de la scène a été remplacée par "
		.. "les descriptions des objets que vous avez pris. Pour la revoir, cliquez sur le nom de la "
		.. "scène, en haut, ou appuyez sur F5.^^{Suivant}",

	r2_nam = "Leçon 2",
	r2_dsc = txtc(txtb("Leçon 2")) .. "^^"
		.. "Utiliser l'inventaire, première partie. Les objets que vous avez pris sont dans votre "
		.. "inventaire. Pour examiner un objet, double-cliquez dessus, ou passez dans l'inventaire "
		.. "avec Tab et appuyez deux fois sur Entrée. Regardez le papier, puis le crayon.",
	r2_next_nam = "continue",
	r2_done = "Bien !^^{Suivant}",

	r3_nam = "Leçon 3",
	r3_dsc = txtc(txtb("Leçon 3")) .. "^^"
		.. "Utiliser l'inventaire, deuxième partie. Un objet de l'inventaire peut être utilisé sur un "
		.. "autre objet. Utilisez le crayon sur le bureau : cliquez sur le crayon, puis sur le bureau. "
		.. "Regardez ensuite le bureau. Enfin, prenez la pomme : vous en aurez besoin dans la "
		.. "prochaine leçon.",
	r3_next_nam = "continue",
	r3_done = "^^{Suivant}",

	r4_nam = "Leçon 4",
	r4_dsc = txtc(txtb("Leçon 4")) .. "^^"
		.. "Utiliser l'inventaire, troisième partie. Écrivez sur le papier : cliquez sur le crayon, "
		.. "puis sur le papier. Regardez ensuite le papier. Enfin, mangez la pomme : double-cliquez "
		.. "dessus.",
	r4_next_nam = "continue",
	r4_done = "Bien.^^{Suivant}",

	r5_nam = "Leçon 5",
	r5_dsc = txtc(txtb("Leçon 5")) .. "^^"
		.. "Se déplacer, première partie. Vous pouvez passer d'une scène à une autre. Les sorties de "
		.. "cette scène sont les cinq liens qui portent les numéros des leçons. Allez à la leçon 6.",
	r5_refused = "Cette leçon est déjà terminée. Allez à la leçon 6, s'il vous plaît.",

	r6_nam = "Leçon 6",
	r6_dsc = txtc(txtb("Leçon 6")) .. "^^"
		.. "Se déplacer, deuxième partie. Bravo. Allez maintenant à la dernière leçon.",
	r6_refused = "Cette leçon est déjà terminée. Allez à la dernière leçon, s'il vous plaît.",

	theend_nam = "Dernière leçon",
	theend_dsc = txtc(txtb("Dernière leçon")) .. "^^"
		.. "Vous connaissez maintenant l'essentiel. Le menu, que vous ouvrez avec Échap ou avec "
		.. "l'icône du menu, vous permet de choisir un jeu, de sauvegarder et de charger votre partie, "
		.. "et plus encore.^^Bonne chance !^^Vous pouvez télécharger des jeux depuis le catalogue des "
		.. "jeux :^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musique : « Narvel Theme », une boucle synthétisée pour ce tutoriel.",
	theend_keys = "Voir la {liste des raccourcis clavier}.",

	help_nam = "Raccourcis clavier",
	help_dsc = "Échap - menu^"
		.. "Alt+Q - quitter^"
		.. "Alt+Entrée - plein écran ou fenêtre^"
		.. "F5 - rafraîchir la scène^"
		.. "Espace et Retour arrière - faire défiler la description de la scène^"
		.. "Tab et Maj+Tab - passer d'une zone active à l'autre^"
		.. "Page préc. et Page suiv. - faire défiler la zone active^"
		.. "Flèches gauche et droite - choisir un lien dans la zone active^"
		.. "F2 - sauvegarder la partie^"
		.. "F3 - charger une partie^"
		.. "F8 - sauvegarde rapide^"
		.. "F9 - chargement rapide^^"
		.. "Les flèches haut et bas agissent selon le mode clavier choisi dans les réglages :^"
		.. "« Défilement » - les flèches font défiler la zone active ; avec Maj ou Alt, elles choisissent les liens^"
		.. "« Liens » - les flèches choisissent les liens ; avec Maj ou Alt, elles font défiler la zone active^"
		.. "« Intelligent » - les flèches choisissent les liens visibles et font défiler quand il n'y en a pas ; avec Maj, elles choisissent les liens, avec Alt, elles font défiler",
	help_cmdline = "Voir les {paramètres de la ligne de commande}.",

	help2_nam = "Paramètres de la ligne de commande",
	help2_dsc = "-nosound - jouer sans le son^"
		.. "-debug - mode de débogage, pour les auteurs de jeux^"
		.. "-theme NOM - utiliser le thème NOM^"
		.. "-game NOM - lancer le jeu NOM^"
		.. "-themespath CHEMIN - le dossier des thèmes^"
		.. "-gamespath CHEMIN - le dossier des jeux^"
		.. "-window - jouer dans une fenêtre^"
		.. "-fullscreen - jouer en plein écran^"
		.. "-noautosave - ne jamais sauvegarder la partie automatiquement^"
		.. "-encode FICHIER.lua [CODÉ] - encoder un fichier Lua, à exécuter ensuite avec doencfile^"
		.. "-mode [LxH] - la résolution, écrite largeur x hauteur, par exemple 800x600",
	help2_keys = "Voir la {liste des raccourcis clavier}.",
}
