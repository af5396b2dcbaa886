-- $Name:Tutorial$
-- $Name(ru):Обучение$
-- $Name(uk):Навчання$
-- $Name(de):Einführung$
-- $Name(es):Tutorial$
-- $Name(fr):Tutoriel$
-- $Name(it):Tutorial$
-- $Name(pt):Tutorial$
-- $Name(nl):Snelstart Training$

-- The tutorial's language chooser. It shows the nine languages of the
-- lessons; a click on one replaces this whole game by that language's lesson
-- file (main-<code>.lua), which starts afresh in its own room "main".
-- The lines above name the game in narvel's list of games, per language.

narvel_version "1.6.0"
require "xact"

-- The word for "Language" in each language of the lessons.
tut_lang = {
	ru = "Язык",
	en = "Language",
	uk = "Мова",
	it = "Lingua",
	es = "Idioma",
	pt = "Idioma",
	fr = "Langue",
	de = "Sprache",
	nl = "Taal",
}

-- The word for "Tutorial", as the header lines above give it.
tut_title = {
	ru = "Обучение",
	en = "Tutorial",
	uk = "Навчання",
	it = "Tutorial",
	es = "Tutorial",
	pt = "Tutorial",
	fr = "Tutoriel",
	de = "Einführung",
	nl = "Snelstart Training",
}

-- The host's language picks the chooser's own two words only; the player
-- always picks the lessons' language by a click.
if type(LANG) ~= "string" or not tut_lang[LANG] then
	LANG = "en"
end
tut_lang = tut_lang[LANG]
tut_title = tut_title[LANG]

-- A code link that starts the lessons of one language.
local function lessons(code_name)
	return xact(code_name, code([[gamefile("main-]] .. code_name .. [[.lua", true)]]))
end

-- One line of the list: the flag, a blank and the link.
local function language(flag, code_name, name)
	return img(flag) .. " {" .. code_name .. "|" .. name .. "}"
end

main = room {
	nam = tut_title,
	pic = "narvel.png",
	forcedsc = true,
	dsc = txtc(txtb(tut_lang) .. "^^" .. table.concat({
		language("gb.png", "en", "English"),
		language("ru.png", "ru", "Русский"),
		language("uk.png", "uk", "Українська"),
		language("es.png", "es", "Español"),
		language("br.png", "pt", "Português"),
		language("it.png", "it", "Italiano"),
		language("fr.png", "fr", "Français"),
		language("de.png", "de", "Deutsch"),
		language("nl.png", "nl", "Nederlands"),
	}, "^")),
	obj = {
		lessons "ru",
		lessons "en",
		lessons "uk",
		lessons "es",
		lessons "it",
		lessons "pt",
		lessons "fr",
		lessons "de",
		lessons "nl",
	},
}
