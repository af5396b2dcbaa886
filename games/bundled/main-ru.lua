-- $Name:Обучение на русском языке$

-- The lessons in Russian. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Дальше" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"
require "dash"
require "para"
require "quotes"

game.act = "Не получается."
game.inv = "Гм... Не то..."
game.use = "Не сработает..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "бумага",
	dsc = "Первое, что бросается в глаза, -- {лист бумаги}.",
	tak = "Вы берёте бумагу.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Чистый лист бумаги в клетку."
		end
		p "Лист бумаги в клетку, на нём написано ваше имя."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Вы пишете на листе бумаги своё имя."
		end
	end,
}

pencil = obj {
	nam = "карандаш",
	dsc = "На полу лежит {карандаш}.",
	tak = "Вы подбираете карандаш.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Обычный деревянный карандаш."
	end,
}

apple = obj {
	nam = "яблоко",
	dsc = "На столе лежит {яблоко}.",
	tak = "Вы берёте со стола яблоко.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Вы съедаете яблоко."
		end
		p "Яблоко выглядит аппетитно."
	end,
}

desk = obj {
	nam = "стол",
	dsc = "В этом уроке есть деревянный {стол}.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Деревянный стол. На его крышке кто-то написал карандашом несколько букв."
		end
		return "Деревянный стол."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Вы пишете на столе несколько букв."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Обучение",
	dsc = "_" .. txtc("Добро пожаловать в обучение narvel!") .. "^^"
		.. "Каждый экран игры -- это сцена. Её описание состоит из статической части, которая "
		.. "рассказывает о месте, и динамической части, которая показывает предметы, которые вы "
		.. "видите, и то, что с ними происходит. Выделенные слова -- это ссылки: это предметы, с "
		.. "которыми можно что-то сделать, и выходы. Чтобы что-то сделать с предметом, нажмите на его "
		.. "ссылку.^^Нажмите \"Дальше\", чтобы начать первый урок.",
	obj = { vobj("continue", "{Дальше}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Урок 1",
	dsc = "_" .. txtc(txtb("Урок 1")) .. "^^"
		.. "В этом уроке вы научитесь взаимодействовать с предметами. Возьмите оба предмета: нажмите "
		.. "на каждый из них мышью или выберите его стрелками и нажмите Enter.",
	obj = { "paper", "pencil" },
	enter = code [[lifeon(self)]],
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Отлично! Обратите внимание: статическая часть описания сцены сменилась описаниями взятых "
				.. "предметов. Чтобы снова увидеть её, нажмите на название сцены вверху или нажмите "
				.. "F5.^^{Дальше}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Урок 2",
	dsc = "_" .. txtc(txtb("Урок 2")) .. "^^"
		.. "Работа с инвентарём, часть первая. Взятые предметы находятся в вашем инвентаре. Чтобы "
		.. "осмотреть предмет, сделайте на нём двойной щелчок или перейдите в инвентарь клавишей Tab и "
		.. "дважды нажмите Enter. Осмотрите бумагу, а затем карандаш.",
	enter = code [[lifeon(self)]],
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Хорошо!^^{Дальше}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Урок 3",
	dsc = "_" .. txtc(txtb("Урок 3")) .. "^^"
		.. "Работа с инвентарём, часть вторая. Предмет из инвентаря можно применить к другому "
		.. "предмету. Примените карандаш к столу: нажмите на карандаш, а затем на стол. Потом "
		.. "осмотрите стол. В конце возьмите яблоко -- оно понадобится в следующем уроке.",
	obj = { "desk" },
	enter = code [[lifeon(self)]],
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Дальше}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Урок 4",
	dsc = "_" .. txtc(txtb("Урок 4")) .. "^^"
		.. "Работа с инвентарём, часть третья. Напишите что-нибудь на бумаге: нажмите на карандаш, а "
		.. "затем на бумагу. Потом осмотрите бумагу. В конце съешьте яблоко: сделайте на нём двойной "
		.. "щелчок.",
	enter = code [[lifeon(self)]],
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Хорошо.^^{Дальше}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Урок 5",
	dsc = "_" .. txtc(txtb("Урок 5")) .. "^^"
		.. "Перемещение, часть первая. Вы можете переходить из одной сцены в другую. Выходы из этой "
		.. "сцены -- это пять ссылок с номерами уроков. Перейдите в урок 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			return "Этот урок уже пройден. Пожалуйста, перейдите в урок 6.", false
		end
	end,
}

r6 = room {
	nam = "Урок 6",
	dsc = "_" .. txtc(txtb("Урок 6")) .. "^^"
		.. "Перемещение, часть вторая. Отлично. Теперь перейдите в последний урок.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			return "Этот урок уже пройден. Пожалуйста, перейдите в последний урок.", false
		end
	end,
}

theend = room {
	nam = "Последний урок",
	dsc = "_" .. txtc(txtb("Последний урок")) .. "^^"
		.. "Теперь вы знаете основы. Меню, которое открывается клавишей Esc или значком меню, "
		.. "позволяет выбрать игру, сохранить и загрузить игру и многое другое.^^Удачи!^^Игры можно "
		.. "скачать из каталога игр:^"
		.. txtu("https://catalogue.narvel.example.org") .. "^^"
		.. "Музыка: \"Narvel Theme\" -- мелодия, синтезированная для этого обучения.",
	obj = { vway("keys", "Смотрите {список горячих клавиш}.", "help") },
}

help = room {
	nam = "Горячие клавиши",
	dsc = "Esc -- меню^"
		.. "Alt+Q -- выход^"
		.. "Alt+Enter -- полный экран или окно^"
		.. "F5 -- обновить сцену^"
		.. "Пробел и Backspace -- прокрутка описания сцены^"
		.. "Tab и Shift+Tab -- переключение между активными зонами^"
		.. "PgUp и PgDn -- прокрутка активной зоны^"
		.. "Стрелки влево и вправо -- выбор ссылки в активной зоне^"
		.. "F2 -- сохранить игру^"
		.. "F3 -- загрузить игру^"
		.. "F8 -- быстрое сохранение^"
		.. "F9 -- быстрая загрузка^^"
		.. "Стрелки вверх и вниз работают в зависимости от режима клавиатуры, выбранного в настройках:^"
		.. "\"Прокрутка\" -- стрелки прокручивают активную зону; с Shift или Alt -- выбирают ссылки^"
		.. "\"Ссылки\" -- стрелки выбирают ссылки; с Shift или Alt -- прокручивают активную зону^"
		.. "\"Умный\" -- стрелки выбирают видимые ссылки, а если их нет, прокручивают; с Shift -- выбирают ссылки, с Alt -- прокручивают",
	obj = { vway("cmdline", "Смотрите {параметры командной строки}.", "help2") },
}

help2 = room {
	nam = "Параметры командной строки",
	dsc = "-nosound -- играть без звука^"
		.. "-debug -- режим отладки, для авторов игр^"
		.. "-theme ИМЯ -- использовать тему ИМЯ^"
		.. "-game ИМЯ -- запустить игру ИМЯ^"
		.. "-themespath ПУТЬ -- папка с темами^"
		.. "-gamespath ПУТЬ -- папка с играми^"
		.. "-window -- играть в окне^"
		.. "-fullscreen -- играть в полноэкранном режиме^"
		.. "-noautosave -- никогда не сохранять игру автоматически^"
		.. "-encode ФАЙЛ.lua [ЗАКОДИРОВАННЫЙ] -- закодировать файл Lua для запуска через doencfile^"
		.. "-mode [ШxВ] -- разрешение, записанное как ширина x высота, например 800x600",
	obj = { vway("keys", "Смотрите {список горячих клавиш}.", "help") },
}
