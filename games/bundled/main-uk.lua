-- $Name:Навчання українською$

-- The lessons in Ukrainian. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Далі" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"
require "dash"
require "para"
require "quotes"

game.act = "Не виходить."
game.inv = "Гм... Не те..."
game.use = "Не спрацює..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "папір",
	dsc = "Перше, що впадає в око, -- {аркуш паперу}.",
	tak = "Ви берете папір.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "Чистий аркуш паперу в клітинку."
		end
		p "Аркуш паперу в клітинку, на ньому написане ваше ім’я."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "Ви пишете на аркуші паперу своє ім’я."
		end
	end,
}

pencil = obj {
	nam = "олівець",
	dsc = "На підлозі лежить {олівець}.",
	tak = "Ви підіймаєте олівець.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "Звичайний дерев’яний олівець."
	end,
}

apple = obj {
	nam = "яблуко",
	dsc = "На столі лежить {яблуко}.",
	tak = "Ви берете зі столу яблуко.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "Ви з’їдаєте яблуко."
		end
		p "Яблуко має апетитний вигляд."
	end,
}

desk = obj {
	nam = "стіл",
	dsc = "У цьому уроці є дерев’яний {стіл}.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "Дерев’яний стіл. На його стільниці хтось написав олівцем кілька літер."
		end
		return "Дерев’яний стіл."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "Ви пишете на столі кілька літер."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Навчання",
	dsc = "_" .. txtc("Ласкаво просимо до навчання narvel!") .. "^^"
		.. "Кожен екран гри -- це сцена. Її опис складається зі статичної частини, яка розповідає про "
		.. "місце, і динамічної частини, яка показує предмети, що ви бачите, і те, що з ними "
		.. "відбувається. Виділені слова -- це посилання: це предмети, з якими можна щось зробити, і "
		.. "виходи. Натисніть на його посилання, щоб щось зробити з предметом.^^Натисніть \"Далі\", щоб "
		.. "почати перший урок.",
	obj = { vobj("continue", "{Далі}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Урок 1",
	dsc = "_" .. txtc(txtb("Урок 1")) .. "^^"
		.. "У цьому уроці ви навчитеся взаємодіяти з предметами. Візьміть обидва предмети: натисніть "
		.. "на кожен із них мишею або виберіть його стрілками і натисніть Enter.",
	obj = { "paper", "pencil" },
	enter = code [[lifeon(self)]],
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Чудово! Зверніть увагу: статичну частину опису сцени замінили описи взятих предметів. Щоб "
				.. "знову побачити її, натисніть на назву сцени вгорі або натисніть F5.^^{Далі}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Урок 2",
	dsc = "_" .. txtc(txtb("Урок 2")) .. "^^"
		.. "Робота з інвентарем, частина перша. Взяті предмети лежать у вашому інвентарі. Щоб оглянути "
		.. "предмет, двічі клацніть на ньому або перейдіть до інвентарю клавішею Tab і двічі натисніть "
		.. "Enter. Огляньте папір, а потім олівець.",
	enter = code [[lifeon(self)]],
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Добре!^^{Далі}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Урок 3",
	dsc = "_" .. txtc(txtb("Урок 3")) .. "^^"
		.. "Робота з інвентарем, частина друга. Предмет з інвентарю можна застосувати до іншого "
		.. "предмета. Застосуйте олівець до столу: натисніть на олівець, а потім на стіл. Потім "
		.. "огляньте стіл. Наостанок візьміть яблуко -- воно знадобиться в наступному уроці.",
	obj = { "desk" },
	enter = code [[lifeon(self)]],
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Далі}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Урок 4",
	dsc = "_" .. txtc(txtb("Урок 4")) .. "^^"
		.. "Робота з інвентарем, частина третя. Напишіть щось на папері: натисніть на олівець, а потім "
		.. "на папір. Потім огляньте папір. Наостанок з’їжте яблуко: двічі клацніть на ньому.",
	enter = code [[lifeon(self)]],
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Добре.^^{Далі}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Урок 5",
	dsc = "_" .. txtc(txtb("Урок 5")) .. "^^"
		.. "Переміщення, частина перша. Ви можете переходити з однієї сцени до іншої. Виходи з цієї "
		.. "сцени -- це п’ять посилань з номерами уроків. Перейдіть до уроку 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			return "Цей урок уже пройдено. Будь ласка, перейдіть до уроку 6.", false
		end
	end,
}

r6 = room {
	nam = "Урок 6",
	dsc = "_" .. txtc(txtb("Урок 6")) .. "^^"
		.. "Переміщення, частина друга. Чудово. Тепер перейдіть до останнього уроку.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			return "Цей урок уже пройдено. Будь ласка, перейдіть до останнього уроку.", false
		end
	end,
}

theend = room {
	nam = "Останній урок",
	dsc = "_" .. txtc(txtb("Останній урок")) .. "^^"
		.. "Тепер ви знаєте основи. Меню, яке відкривається клавішею Esc або значком меню, дає змогу "
		.. "вибрати гру, зберегти й завантажити гру та багато іншого.^^Успіхів!^^Ігри можна "
		.. "завантажити з каталогу ігор:^"
		.. txtu("https://catalogue.narvel.example.org") .. "^^"
		.. "Музика: \"Narvel Theme\" -- мелодія, синтезована для цього навчання.",
	obj = { vway("keys", "Дивіться {список гарячих клавіш}.", "help") },
}

help = room {
	nam = "Гарячі клавіші",
	dsc = "Esc -- меню^"
		.. "Alt+Q -- вихід^"
		.. "Alt+Enter -- повний екран або вікно^"
		.. "F5 -- оновити сцену^"
		.. "Пробіл і Backspace -- прокручування опису сцени^"
		.. "Tab і Shift+Tab -- перемикання між активними зонами^"
		.. "PgUp і PgDn -- прокручування активної зони^"
		.. "Стрілки вліво і вправо -- вибір посилання в активній зоні^"
		.. "F2 -- зберегти гру^"
		.. "F3 -- завантажити гру^"
		.. "F8 -- швидке збереження^"
		.. "F9 -- швидке завантаження^^"
		.. "Стрілки вгору і вниз працюють залежно від режиму клавіатури, вибраного в налаштуваннях:^"
		.. "\"Прокручування\" -- стрілки прокручують активну зону; із Shift або Alt -- вибирають посилання^"
		.. "\"Посилання\" -- стрілки вибирають посилання; із Shift або Alt -- прокручують активну зону^"
		.. "\"Розумний\" -- стрілки вибирають видимі посилання, а якщо їх немає, прокручують; із Shift -- вибирають посилання, з Alt -- прокручують",
	obj = { vway("cmdline", "Дивіться {параметри командного рядка}.", "help2") },
}

help2 = room {
	nam = "Параметри командного рядка",
	dsc = "-nosound -- грати без звуку^"
		.. "-debug -- режим налагодження, для авторів ігор^"
		.. "-theme НАЗВА -- використати тему НАЗВА^"
		.. "-game НАЗВА -- запустити гру НАЗВА^"
		.. "-themespath ШЛЯХ -- тека з темами^"
		.. "-gamespath ШЛЯХ -- тека з іграми^"
		.. "-window -- грати у вікні^"
		.. "-fullscreen -- грати на повний екран^"
		.. "-noautosave -- ніколи не зберігати гру автоматично^"
		.. "-encode ФАЙЛ.lua [ЗАКОДОВАНИЙ] -- закодувати файл Lua для запуску через doencfile^"
		.. "-mode [ШxВ] -- роздільна здатність, записана як ширина x висота, наприклад 800x600",
	obj = { vway("keys", "Дивіться {список гарячих клавіш}.", "help") },
}
