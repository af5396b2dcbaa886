// Markup as plain text for a person reading a log or a pipe: links become
// their text followed by "[N]", pictures "[picture: NAME]".
#pragma once

#include "render/links.hpp"
#include "render/markup.hpp"

namespace narvel::markup {

std::string render_plain(const Document& doc, LinkTable& links);
std::string render_plain(const std::string& markup, LinkTable& links);

} // namespace narvel::markup
