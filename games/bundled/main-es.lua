-- $Name:Tutorial Español$

-- The lessons in Spanish: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "No puedes.",
	inv = "Hmm... No es así...",
	use = "No funcionará...",

	paper_nam = "papel",
	paper_dsc = "Lo primero que ves es una {hoja de papel}.",
	paper_tak = "Coges el papel.",
	paper_blank = "Una hoja de papel cuadriculado en blanco.",
	paper_written = "Una hoja de papel cuadriculado con tu nombre escrito.",
	paper_write = "Escribes tu nombre en la hoja de papel.",

	pencil_nam = "lápiz",
	pencil_dsc = "Hay un {lápiz} en el suelo.",
	pencil_tak = "Recoges el lápiz.",
	pencil_look = "Un lápiz de madera normal y corriente.",

	apple_nam = "manzana",
	apple_dsc = "Hay una {manzana} sobre la mesa.",
	apple_tak = "Coges una manzana de la mesa.",
	apple_eat = "Te comes la manzana.",
	apple_look = "La manzana tiene un aspecto apetitoso.",

	desk_nam = "mesa",
	desk_dsc = "En esta lección hay una {mesa} de madera.",
	desk_written = "Una mesa de madera. Alguien ha escrito a lápiz unas letras en su tablero.",
	desk_look = "Una mesa de madera.",
	desk_write = "Escribes unas cuantas letras en la mesa.",

	main_nam = "Tutorial",
	main_dsc = txtc("¡Bienvenido al tutorial de narvel!") .. "^^"
		.. "Cada pantalla de un juego es una escena. Su descripción tiene una parte estática, que te "
		.. "habla del lugar, y una parte dinámica, que muestra los objetos que ves y lo que les "
		.. "ocurre. Las palabras resaltadas son enlaces: son los objetos con los que puedes actuar y "
		.. "las salidas. Haz clic en un enlace para actuar sobre él.^^Haz clic en «Siguiente» para "
		.. "empezar la primera lección.",
	main_next_nam = "continue",
	main_next = "{Siguiente}",

	r1_nam = "Lección 1",
	r1_dsc = txtc(txtb("Lección 1")) .. "^^"
		.. "En esta lección aprenderás a interactuar con los objetos. Coge los dos objetos: haz clic "
		.. "en cada uno con el ratón, o elígelo con las flechas y pulsa Intro.",
	r1_next_nam = "continue",
	r1_done = "¡Muy bien! Fíjate en que la parte estática de la descripción de la escena ha sido "
		.. "sustituida por las descripciones de los objetos que has cogido. Para volver a verla, haz "
		.. "clic en el nombre de la escena, arriba, o pulsa F5.^^{Siguiente}",

	r2_nam = "Lección 2",
	r2_dsc = txtc(txtb("Lección 2")) .. "^^"
		.. "Usar el inventario, primera parte. Los objetos que has cogido están en tu inventario. Para "
		.. "examinar un objeto, haz doble clic en él, o pasa al inventario con Tab y pulsa Intro dos "
		.. "veces. Mira el papel y después el lápiz.",
	r2_next_nam = "continue",
	r2_done = "¡Bien!^^{Siguiente}",

	r3_nam = "Lección 3",
	r3_dsc = txtc(txtb("Lección 3")) .. "^^"
		.. "Usar el inventario, segunda parte. Un objeto del inventario se puede usar con otro objeto. "
		.. "Usa el lápiz con la mesa: haz clic en el lápiz y después en la mesa. Luego mira la mesa. "
		.. "Por último, coge la manzana: la necesitarás en la próxima lección.",
	r3_next_nam = "continue",
	r3_done = "^^{Siguiente}",

	r4_nam = "Lección 4",
	r4_dsc = txtc(txtb("Lección 4")) .. "^^"
		.. "Usar el inventario, tercera parte. Escribe en el papel: haz clic en el lápiz y después en "
		.. "el papel. Luego mira el papel. Por último, cómete la manzana: haz doble clic en ella.",
	r4_next_nam = "continue",
	r4_done = "Bien.^^{Siguiente}",

	r5_nam = "Lección 5",
	r5_dsc = txtc(txtb("Lección 5")) .. "^^"
		.. "Moverse, primera parte. Puedes pasar de una escena a otra. Las salidas de esta escena son "
		.. "los cinco enlaces con los números de las lecciones. Ve a la lección 6.",
	r5_refused = "Esta lección ya ha terminado. Por favor, ve a la lección 6.",

	r6_nam = "Lección 6",
	r6_dsc = txtc(txtb("Lección 6")) .. "^^"
		.. "Moverse, segunda parte. Muy bien. Ahora ve a la última lección.",
	r6_refused = "Esta lección ya ha terminado. Por favor, ve a la última lección.",

	theend_nam = "Última lección",
	theend_dsc = txtc(txtb("Última lección")) .. "^^"
		.. "Ya conoces lo básico. El menú, que se abre con Esc o con el icono del menú, te permite "
		.. "elegir un juego, guardar y cargar la partida, y mucho más.^^¡Buena suerte!^^Puedes "
		.. "descargar juegos del catálogo de juegos:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Música: «Narvel Theme», un bucle sintetizado para este tutorial.",
	theend_keys = "Consulta la {lista de atajos de teclado}.",

	help_nam = "Atajos de teclado",
	help_dsc = "Esc - menú^"
		.. "Alt+Q - salir^"
		.. "Alt+Intro - pantalla completa o ventana^"
		.. "F5 - actualizar la escena^"
		.. "Espacio y Retroceso - desplazar la descripción de la escena^"
		.. "Tab y Mayús+Tab - cambiar entre las zonas activas^"
		.. "RePág y AvPág - desplazar la zona activa^"
		.. "Flechas izquierda y derecha - elegir un enlace en la zona activa^"
		.. "F2 - guardar la partida^"
		.. "F3 - cargar una partida^"
		.. "F8 - guardado rápido^"
		.. "F9 - carga rápida^^"
		.. "Las flechas arriba y abajo funcionan según el modo de teclado elegido en la configuración:^"
		.. "«Desplazar» - las flechas desplazan la zona activa; con Mayús o Alt eligen enlaces^"
		.. "«Enlaces» - las flechas eligen enlaces; con Mayús o Alt desplazan la zona activa^"
		.. "«Inteligente» - las flechas eligen los enlaces visibles y desplazan cuando no hay ninguno; con Mayús eligen enlaces, con Alt desplazan",
	help_cmdline = "Consulta los {parámetros de la línea de órdenes}.",

	help2_nam = "Parámetros de la línea de órdenes",
	help2_dsc = "-nosound - jugar sin sonido^"
		.. "-debug - modo de depuración, para autores de juegos^"
		.. "-theme NOMBRE - usar el tema NOMBRE^"
		.. "-game NOMBRE - iniciar el juego NOMBRE^"
		.. "-themespath RUTA - la carpeta de los temas^"
		.. "-gamespath RUTA - la carpeta de los juegos^"
		.. "-window - jugar en una ventana^"
		.. "-fullscreen - jugar a pantalla completa^"
		.. "-noautosave - no guardar nunca la partida automáticamente^"
		.. "-encode ARCHIVO.lua [CODIFICADO] - codificar un archivo Lua, que luego se ejecuta con doencfile^"
		.. "-mode [AnxAl] - la resolución, escrita como ancho x alto, por ejemplo 800x600",
	help2_keys = "Consulta la {lista de atajos de teclado}.",
}
