#include "api/api.hpp"

namespace narvel::api {

void register_pixels(lua_State*) {}

} // namespace narvel::api
