-- Russian keyboard layouts for the debugger console: the US main table and,
-- as the alternative (toggled by releasing alt), the ЙЦУКЕН letters on the
-- US key positions.
local main = {
	shifted = {
		['1'] = '!', ['2'] = '@', ['3'] = '#', ['4'] = '$', ['5'] = '%',
		['6'] = '^', ['7'] = '&', ['8'] = '*', ['9'] = '(', ['0'] = ')',
		['-'] = '_', ['='] = '+', ['['] = '{', [']'] = '}', ['\\'] = '|',
		[';'] = ':', ["'"] = '"', [','] = '<', ['.'] = '>', ['/'] = '?',
	},
}

local letters = {
	q = 'й', w = 'ц', e = 'у', r = 'к', t = 'е', y = 'н', u = 'г', i = 'ш',
	o = 'щ', p = 'з', ['['] = 'х', [']'] = 'ъ',
	a = 'ф', s = 'ы', d = 'в', f = 'а', g = 'п', h = 'р', j = 'о', k = 'л',
	l = 'д', [';'] = 'ж', ["'"] = 'э',
	z = 'я', x = 'ч', c = 'с', v = 'м', b = 'и', n = 'т', m = 'ь',
	[','] = 'б', ['.'] = 'ю', ['`'] = 'ё',
}

local capitals = {
	q = 'Й', w = 'Ц', e = 'У', r = 'К', t = 'Е', y = 'Н', u = 'Г', i = 'Ш',
	o = 'Щ', p = 'З', ['['] = 'Х', [']'] = 'Ъ',
	a = 'Ф', s = 'Ы', d = 'В', f = 'А', g = 'П', h = 'Р', j = 'О', k = 'Л',
	l = 'Д', [';'] = 'Ж', ["'"] = 'Э',
	z = 'Я', x = 'Ч', c = 'С', v = 'М', b = 'И', n = 'Т', m = 'Ь',
	[','] = 'Б', ['.'] = 'Ю', ['`'] = 'Ё',
}

-- The digits row as the Russian layout shifts it.
local shifted_digits = {
	['1'] = '!', ['2'] = '@', ['3'] = '#', ['4'] = ';', ['5'] = '%',
	['6'] = ':', ['7'] = '?', ['8'] = '*', ['9'] = '(', ['0'] = ')',
	['-'] = '_', ['='] = '+',
}

local alt = { shifted = {} }
for key, ch in pairs(letters) do alt[key] = ch end
for key, ch in pairs(capitals) do alt.shifted[key] = ch end
for key, ch in pairs(shifted_digits) do alt.shifted[key] = ch end

return { main = main, alt = alt }
