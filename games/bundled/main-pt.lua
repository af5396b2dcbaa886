-- $Name:Tutorial em Português$

-- The lessons in Portuguese. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Próximo" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "Você não pode."
game.inv = "Hmm... Errado..."
game.use = "Não vai funcionar..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "papel",
	dsc = "A primeira coisa que você nota é uma {folha de papel}.",
	tak = "Você pega o papel.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Uma folha de papel quadriculado em branco."
		end
		p "Uma folha de papel quadriculado com o seu nome escrito."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Você escreve o seu nome na folha de papel."
		end
	end,
}

pencil = obj {
	nam = "lápis",
	dsc = "Há um {lápis} no chão.",
	tak = "Você pega o lápis do chão.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Um lápis de madeira comum."
	end,
}

apple = obj {
	nam = "maçã",
	dsc = "Há uma {maçã} sobre a mesa.",
	tak = "Você pega uma maçã da mesa.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Você come a maçã."
		end
		p "A maçã parece apetitosa."
	end,
}

desk = obj {
	nam = "escrivaninha",
	dsc = "Há uma {escrivaninha} de madeira nesta lição.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Uma escrivaninha de madeira. Alguém escreveu umas letras a lápis no seu tampo."
		end
		return "Uma escrivaninha de madeira."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Você escreve algumas letras na escrivaninha."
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
	dsc = txtc("Bem-vindo ao tutorial do narvel!") .. "^^"
		.. "Cada tela de um jogo é uma cena. A sua descrição tem uma parte estática, que fala do "
		.. "lugar, e uma parte dinâmica, que mostra os objetos que você vê e o que acontece com eles. "
		.. "As palavras destacadas são links: são os objetos com que você pode agir e as saídas. "
		.. "Clique num link para agir sobre ele.^^Clique em \"Próximo\" para começar a primeira lição.",
	obj = { vobj("continue", "{Próximo}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Lição 1",
	dsc = txtc(txtb("Lição 1")) .. "^^"
		.. "Nesta lição você aprende a interagir com os objetos. Pegue os dois objetos: clique em cada "
		.. "um deles com o mouse, ou escolha-o com as setas e pressione Enter.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Muito bem! Repare que a parte estática da descrição da cena foi substituída pelas "
				.. "descrições dos objetos que você pegou. Para vê-la de novo, clique no nome da cena, no "
				.. "alto, ou pressione F5.^^{Próximo}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Lição 2",
	dsc = txtc(txtb("Lição 2")) .. "^^"
		.. "Usar o inventário, parte um. Os objetos que você pegou estão no seu inventário. Para "
		.. "examinar um objeto, dê um clique duplo nele, ou passe para o inventário com Tab e "
		.. "pressione Enter duas vezes. Olhe o papel e depois o lápis.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Bom!^^{Próximo}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Lição 3",
	dsc = txtc(txtb("Lição 3")) .. "^^"
		.. "Usar o inventário, parte dois. Um objeto do inventário pode ser usado em outro objeto. Use "
		.. "o lápis na escrivaninha: clique no lápis e depois na escrivaninha. Em seguida, olhe a "
		.. "escrivaninha. Por fim, pegue a maçã: você vai precisar dela na próxima lição.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Próximo}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Lição 4",
	dsc = txtc(txtb("Lição 4")) .. "^^"
		.. "Usar o inventário, parte três. Escreva no papel: clique no lápis e depois no papel. Em "
		.. "seguida, olhe o papel. Por fim, coma a maçã: dê um clique duplo nela.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Bom.^^{Próximo}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Lição 5",
	dsc = txtc(txtb("Lição 5")) .. "^^"
		.. "Mover-se, parte um. Você pode passar de uma cena para outra. As saídas desta cena são os "
		.. "cinco links com os números das lições. Vá para a lição 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Esta lição já terminou. Por favor, vá para a lição 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Lição 6",
	dsc = txtc(txtb("Lição 6")) .. "^^"
		.. "Mover-se, parte dois. Muito bem. Agora vá para a última lição.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Esta lição já terminou. Por favor, vá para a última lição."
			return false
		end
	end,
}

theend = room {
	nam = "Última lição",
	dsc = txtc(txtb("Última lição")) .. "^^"
		.. "Agora você conhece o básico. O menu, que se abre com Esc ou com o ícone do menu, permite "
		.. "escolher um jogo, salvar e carregar o seu jogo, e muito mais.^^Boa sorte!^^Você pode "
		.. "baixar jogos do catálogo de jogos:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Música: \"Narvel Theme\", um loop sintetizado para este tutorial.",
	obj = { vway("keys", "Veja a {lista de atalhos de teclado}.", "help") },
}

help = room {
	nam = "Atalhos de teclado",
	dsc = "Esc - menu^"
		.. "Alt+Q - sair^"
		.. "Alt+Enter - tela cheia ou janela^"
		.. "F5 - atualizar a cena^"
		.. "Espaço e Backspace - rolar a descrição da cena^"
		.. "Tab e Shift+Tab - alternar entre as zonas ativas^"
		.. "PgUp e PgDn - rolar a zona ativa^"
		.. "Setas para a esquerda e para a direita - escolher um link na zona ativa^"
		.. "F2 - salvar o jogo^"
		.. "F3 - carregar um jogo^"
		.. "F8 - salvamento rápido^"
		.. "F9 - carregamento rápido^^"
		.. "As setas para cima e para baixo funcionam conforme o modo de teclado escolhido nas configurações:^"
		.. "\"Rolar\" - as setas rolam a zona ativa; com Shift ou Alt, escolhem links^"
		.. "\"Links\" - as setas escolhem links; com Shift ou Alt, rolam a zona ativa^"
		.. "\"Inteligente\" - as setas escolhem os links visíveis e rolam quando não há nenhum; com Shift, escolhem links, com Alt, rolam",
	obj = { vway("cmdline", "Veja os {parâmetros da linha de comando}.", "help2") },
}

help2 = room {
	nam = "Parâmetros da linha de comando",
	dsc = "-nosound - jogar sem som^"
		.. "-debug - modo de depuração, para autores de jogos^"
		.. "-theme NOME - usar o tema NOME^"
		.. "-game NOME - iniciar o jogo NOME^"
		.. "-themespath CAMINHO - a pasta dos temas^"
		.. "-gamespath CAMINHO - a pasta dos jogos^"
		.. "-window - jogar numa janela^"
		.. "-fullscreen - jogar em tela cheia^"
		.. "-noautosave - nunca salvar o jogo automaticamente^"
		.. "-encode ARQUIVO.lua [CODIFICADO] - codificar um arquivo Lua, para executá-lo com doencfile^"
		.. "-mode [LxA] - a resolução, escrita como largura x altura, por exemplo 800x600",
	obj = { vway("keys", "Veja a {lista de atalhos de teclado}.", "help") },
}
