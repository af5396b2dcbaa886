-- $Name:Tutoriel français$

-- The lessons in French. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Suivant" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "Impossible."
game.inv = "Hmm... Ce n'est pas ça..."
game.use = "Ça ne marchera pas..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "papier",
	dsc = "La première chose que vous remarquez est une {feuille de papier}.",
	tak = "Vous prenez le papier.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Une feuille de papier quadrillé, vierge."
		end
		p "Une feuille de papier quadrillé, avec votre nom écrit dessus."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Vous écrivez votre nom sur la feuille de papier."
		end
	end,
}

pencil = obj {
	nam = "crayon",
	dsc = "Il y a un {crayon} par terre.",
	tak = "Vous ramassez le crayon.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Un crayon de bois ordinaire."
	end,
}

apple = obj {
	nam = "pomme",
	dsc = "Il y a une {pomme} sur la table.",
	tak = "Vous prenez une pomme sur la table.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Vous mangez la pomme."
		end
		p "La pomme a l'air appétissante."
	end,
}

desk = obj {
	nam = "bureau",
	dsc = "Il y a un {bureau} en bois dans cette leçon.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Un bureau en bois. Quelqu'un a écrit quelques lettres au crayon sur son plateau."
		end
		return "Un bureau en bois."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Vous écrivez quelques lettres sur le bureau."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Tutoriel",
	dsc = txtc("Bienvenue dans le tutoriel de narvel !") .. "^^"
		.. "Chaque écran d'un jeu est une scène. Sa description a une partie statique, qui vous parle "
		.. "du lieu, et une partie dynamique, qui montre les objets que vous voyez et ce qui leur "
		.. "arrive. Les mots mis en valeur sont des liens : ce sont les objets sur lesquels vous "
		.. "pouvez agir et les sorties. Cliquez sur un lien pour agir dessus.^^Cliquez sur « Suivant » "
		.. "pour commencer la première leçon.",
	obj = { vobj("continue", "{Suivant}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Leçon 1",
	dsc = txtc(txtb("Leçon 1")) .. "^^"
		.. "Dans cette leçon, vous apprenez à interagir avec les objets. Prenez les deux objets : "
		.. "cliquez sur chacun d'eux avec la souris, ou choisissez-le avec les flèches et appuyez sur "
		.. "Entrée.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Bravo ! Remarquez que la partie statique de la description de la scène a été remplacée par "
				.. "les descriptions des objets que vous avez pris. Pour la revoir, cliquez sur le nom de la "
				.. "scène, en haut, ou appuyez sur F5.^^{Suivant}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Leçon 2",
	dsc = txtc(txtb("Leçon 2")) .. "^^"
		.. "Utiliser l'inventaire, première partie. Les objets que vous avez pris sont dans votre "
		.. "inventaire. Pour examiner un objet, double-cliquez dessus, ou passez dans l'inventaire "
		.. "avec Tab et appuyez deux fois sur Entrée. Regardez le papier, puis le crayon.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Bien !^^{Suivant}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Leçon 3",
	dsc = txtc(txtb("Leçon 3")) .. "^^"
		.. "Utiliser l'inventaire, deuxième partie. Un objet de l'inventaire peut être utilisé sur un "
		.. "autre objet. Utilisez le crayon sur le bureau : cliquez sur le crayon, puis sur le bureau. "
		.. "Regardez ensuite le bureau. Enfin, prenez la pomme : vous en aurez besoin dans la "
		.. "prochaine leçon.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Suivant}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Leçon 4",
	dsc = txtc(txtb("Leçon 4")) .. "^^"
		.. "Utiliser l'inventaire, troisième partie. Écrivez sur le papier : cliquez sur le crayon, "
		.. "puis sur le papier. Regardez ensuite le papier. Enfin, mangez la pomme : double-cliquez "
		.. "dessus.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Bien.^^{Suivant}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Leçon 5",
	dsc = txtc(txtb("Leçon 5")) .. "^^"
		.. "Se déplacer, première partie. Vous pouvez passer d'une scène à une autre. Les sorties de "
		.. "cette scène sont les cinq liens qui portent les numéros des leçons. Allez à la leçon 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Cette leçon est déjà terminée. Allez à la leçon 6, s'il vous plaît."
			return false
		end
	end,
}

r6 = room {
	nam = "Leçon 6",
	dsc = txtc(txtb("Leçon 6")) .. "^^"
		.. "Se déplacer, deuxième partie. Bravo. Allez maintenant à la dernière leçon.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Cette leçon est déjà terminée. Allez à la dernière leçon, s'il vous plaît."
			return false
		end
	end,
}

theend = room {
	nam = "Dernière leçon",
	dsc = txtc(txtb("Dernière leçon")) .. "^^"
		.. "Vous connaissez maintenant l'essentiel. Le menu, que vous ouvrez avec Échap ou avec "
		.. "l'icône du menu, vous permet de choisir un jeu, de sauvegarder et de charger votre partie, "
		.. "et plus encore.^^Bonne chance !^^Vous pouvez télécharger des jeux depuis le catalogue des "
		.. "jeux :^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Musique : « Narvel Theme », une boucle synthétisée pour ce tutoriel.",
	obj = { vway("keys", "Voir la {liste des raccourcis clavier}.", "help") },
}

help = room {
	nam = "Raccourcis clavier",
	dsc = "Échap - menu^"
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
	obj = { vway("cmdline", "Voir les {paramètres de la ligne de commande}.", "help2") },
}

help2 = room {
	nam = "Paramètres de la ligne de commande",
	dsc = "-nosound - jouer sans le son^"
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
	obj = { vway("keys", "Voir la {liste des raccourcis clavier}.", "help") },
}
