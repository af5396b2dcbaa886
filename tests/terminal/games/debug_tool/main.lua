-- $Name:The Workshop$
-- A small vorn2 game for the debugging tool, which --debug brings in: a
-- workshop, a loft and a saw.
narvel_version "1.6.3"
main = room {
	nam = "Workshop",
	dsc = "A workbench stands by the window.",
	obj = { "saw" },
	way = { "loft" },
}
loft = room { nam = "Loft", dsc = "Hay and dust.", way = { "main" } }
saw = obj { nam = "saw", dsc = "A {saw} hangs on a nail.", act = "Sharp." }
