-- $Name:Tutorial em Português$

-- The lessons in Portuguese: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "Você não pode.",
	inv = "Hmm... Errado...",
	use = "Não vai funcionar...",

	paper_nam = "papel",
	paper_dsc = "A primeira coisa que você nota é uma {folha de papel}.",
	paper_tak = "Você pega o papel.",
	paper_blank = "Uma folha de papel quadriculado em branco.",
	paper_written = "Uma folha de papel quadriculado com o seu nome escrito.",
	paper_write = "Você escreve o seu nome na folha de papel.",

	pencil_nam = "lápis",
	pencil_dsc = "Há um {lápis} no chão.",
	pencil_tak = "Você pega o lápis do chão.",
	pencil_look = "Um lápis de madeira comum.",

	apple_nam = "maçã",
	apple_dsc = "Há uma {maçã} sobre a mesa.",
	apple_tak = "Você pega uma maçã da mesa.",
	apple_eat = "Você come a maçã.",
	apple_look = "A maçã parece apetitosa.",

	desk_nam = "escrivaninha",
	desk_dsc = "Há uma {escrivaninha} de madeira nesta lição.",
	desk_written = "Uma escrivaninha de madeira. Alguém escreveu umas letras a lápis no seu tampo.",
	desk_look = "Uma escrivaninha de madeira.",
	desk_write = "Você escreve algumas letras na escrivaninha.",

	main_nam = "Tutorial",
	main_dsc = txtc("Bem-vindo ao tutorial do narvel!") .. "^^"
		.. "Cada tela de um jogo é uma cena. A sua descrição tem uma parte estática, que fala do "
		.. "lugar, e uma parte dinâmica, que mostra os objetos que você vê e o que acontece com eles. "
		.. "As palavras destacadas são links: são os objetos com que você pode agir e as saídas. "
		.. "Clique num link para agir sobre ele.^^Clique em \"Próximo\" para começar a primeira lição.",
	main_next_nam = "continue",
	main_next = "{Próximo}",

	r1_nam = "Lição 1",
	r1_dsc = txtc(txtb("Lição 1")) .. "^^"
		.. "Nesta lição você aprende a interagir com os objetos. Pegue os dois objetos: clique em cada "
		.. "um deles com o mouse, ou escolha-o com as setas e pressione Enter.",
	r1_next_nam = "continue",
	r1_done = "Muito bem! Repare que a parte estática da descrição da cena foi substituída pelas "
		.. "descrições dos objetos que você pegou. Para vê-la de novo, clique no nome da cena, no "
		.. "alto, ou pressione F5.^^{Próximo}",

	r2_nam = "Lição 2",
	r2_dsc = txtc(txtb("Lição 2")) .. "^^"
		.. "Usar o inventário, parte um. Os objetos que você pegou estão no seu inventário. Para "
		.. "examinar um objeto, dê um clique duplo nele, ou passe para o inventário com Tab e "
		.. "pressione Enter duas vezes. Olhe o papel e depois o lápis.",
	r2_next_nam = "continue",
	r2_done = "Bom!^^{Próximo}",

	r3_nam = "Lição 3",
	r3_dsc = txtc(txtb("Lição 3")) .. "^^"
		.. "Usar o inventário, parte dois. Um objeto do inventário pode ser usado em outro objeto. Use "
		.. "o lápis na escrivaninha: clique no lápis e depois na escrivaninha. Em seguida, olhe a "
		.. "escrivaninha. Por fim, pegue a maçã: você vai precisar dela na próxima lição.",
	r3_next_nam = "continue",
	r3_done = "^^{Próximo}",

	r4_nam = "Lição 4",
	r4_dsc = txtc(txtb("Lição 4")) .. "^^"
		.. "Usar o inventário, parte três. Escreva no papel: clique no lápis e depois no papel. Em "
		.. "seguida, olhe o papel. Por fim, coma a maçã: dê um clique duplo nela.",
	r4_next_nam = "continue",
	r4_done = "Bom.^^{Próximo}",

	r5_nam = "Lição 5",
	r5_dsc = txtc(txtb("Lição 5")) .. "^^"
		.. "Mover-se, parte um. Você pode passar de uma cena para outra. As saídas desta cena são os "
		.. "cinco links com os números das lições. Vá para a lição 6.",
	r5_refused = "Esta lição já terminou. Por favor, vá para a lição 6.",

	r6_nam = "Lição 6",
	r6_dsc = txtc(txtb("Lição 6")) .. "^^"
		.. "Mover-se, parte dois. Muito bem. Agora vá para a última lição.",
	r6_refused = "Esta lição já terminou. Por favor, vá para a última lição.",

	theend_nam = "Última lição",
	theend_dsc = txtc(txtb("Última lição")) .. "^^"
		.. "Agora você conhece o básico. O menu, que se abre com Esc ou com o ícone do menu, permite "
		.. "escolher um jogo, salvar e carregar o seu jogo, e muito mais.^^Boa sorte!^^Você pode "
		.. "baixar jogos do catálogo de jogos:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Música: \"Narvel Theme\", um loop sintetizado para este tutorial.",
	theend_keys = "Veja a {lista de atalhos de teclado}.",

	help_nam = "Atalhos de teclado",
	help_dsc = "Esc - menu^"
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
	help_cmdline = "Veja os {parâmetros da linha de comando}.",

	help2_nam = "Parâmetros da linha de comando",
	help2_dsc = "-nosound - jogar sem som^"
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
	help2_keys = "Veja a {lista de atalhos de teclado}.",
}
