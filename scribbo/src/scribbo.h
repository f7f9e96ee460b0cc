#pragma once

// The painting engine's public entry; the engine's headers are included from here as they land.
namespace scribbo {
constexpr const char *engineName = "scribbo";
}
