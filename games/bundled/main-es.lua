-- $Name:Tutorial Español$

-- The lessons in Spanish. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Siguiente" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "No puedes."
game.inv = "Hmm... No es así..."
game.use = "No funcionará..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "papel",
	dsc = "Lo primero que ves es una {hoja de papel}.",
	tak = "Coges el papel.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Una hoja de papel cuadriculado en blanco."
		end
		p "Una hoja de papel cuadriculado con tu nombre escrito."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Escribes tu nombre en la hoja de papel."
		end
	end,
}

pencil = obj {
	nam = "lápiz",
	dsc = "Hay un {lápiz} en el suelo.",
	tak = "Recoges el lápiz.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Un lápiz de madera normal y corriente."
	end,
}

apple = obj {
	nam = "manzana",
	dsc = "Hay una {manzana} sobre la mesa.",
	tak = "Coges una manzana de la mesa.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Te comes la manzana."
		end
		p "La manzana tiene un aspecto apetitoso."
	end,
}

desk = obj {
	nam = "mesa",
	dsc = "En esta lección hay una {mesa} de madera.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Una mesa de madera. Alguien ha escrito a lápiz unas letras en su tablero."
		end
		return "Una mesa de madera."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Escribes unas cuantas letras en la mesa."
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
	dsc = txtc("¡Bienvenido al tutorial de narvel!") .. "^^"
		.. "Cada pantalla de un juego es una escena. Su descripción tiene una parte estática, que te "
		.. "habla del lugar, y una parte dinámica, que muestra los objetos que ves y lo que les "
		.. "ocurre. Las palabras resaltadas son enlaces: son los objetos con los que puedes actuar y "
		.. "las salidas. Haz clic en un enlace para actuar sobre él.^^Haz clic en «Siguiente» para "
		.. "empezar la primera lección.",
	obj = { vobj("continue", "{Siguiente}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Lección 1",
	dsc = txtc(txtb("Lección 1")) .. "^^"
		.. "En esta lección aprenderás a interactuar con los objetos. Coge los dos objetos: haz clic "
		.. "en cada uno con el ratón, o elígelo con las flechas y pulsa Intro.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"¡Muy bien! Fíjate en que la parte estática de la descripción de la escena ha sido "
				.. "sustituida por las descripciones de los objetos que has cogido. Para volver a verla, haz "
				.. "clic en el nombre de la escena, arriba, o pulsa F5.^^{Siguiente}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Lección 2",
	dsc = txtc(txtb("Lección 2")) .. "^^"
		.. "Usar el inventario, primera parte. Los objetos que has cogido están en tu inventario. Para "
		.. "examinar un objeto, haz doble clic en él, o pasa al inventario con Tab y pulsa Intro dos "
		.. "veces. Mira el papel y después el lápiz.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"¡Bien!^^{Siguiente}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Lección 3",
	dsc = txtc(txtb("Lección 3")) .. "^^"
		.. "Usar el inventario, segunda parte. Un objeto del inventario se puede usar con otro objeto. "
		.. "Usa el lápiz con la mesa: haz clic en el lápiz y después en la mesa. Luego mira la mesa. "
		.. "Por último, coge la manzana: la necesitarás en la próxima lección.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Siguiente}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Lección 4",
	dsc = txtc(txtb("Lección 4")) .. "^^"
		.. "Usar el inventario, tercera parte. Escribe en el papel: haz clic en el lápiz y después en "
		.. "el papel. Luego mira el papel. Por último, cómete la manzana: haz doble clic en ella.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Bien.^^{Siguiente}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Lección 5",
	dsc = txtc(txtb("Lección 5")) .. "^^"
		.. "Moverse, primera parte. Puedes pasar de una escena a otra. Las salidas de esta escena son "
		.. "los cinco enlaces con los números de las lecciones. Ve a la lección 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "Esta lección ya ha terminado. Por favor, ve a la lección 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Lección 6",
	dsc = txtc(txtb("Lección 6")) .. "^^"
		.. "Moverse, segunda parte. Muy bien. Ahora ve a la última lección.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "Esta lección ya ha terminado. Por favor, ve a la última lección."
			return false
		end
	end,
}

theend = room {
	nam = "Última lección",
	dsc = txtc(txtb("Última lección")) .. "^^"
		.. "Ya conoces lo básico. El menú, que se abre con Esc o con el icono del menú, te permite "
		.. "elegir un juego, guardar y cargar la partida, y mucho más.^^¡Buena suerte!^^Puedes "
		.. "descargar juegos del catálogo de juegos:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Música: «Narvel Theme», un bucle sintetizado para este tutorial.",
	obj = { vway("keys", "Consulta la {lista de atajos de teclado}.", "help") },
}

help = room {
	nam = "Atajos de teclado",
	dsc = "Esc - menú^"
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
	obj = { vway("cmdline", "Consulta los {parámetros de la línea de órdenes}.", "help2") },
}

help2 = room {
	nam = "Parámetros de la línea de órdenes",
	dsc = "-nosound - jugar sin sonido^"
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
	obj = { vway("keys", "Consulta la {lista de atajos de teclado}.", "help") },
}
