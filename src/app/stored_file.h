#pragma once
#include <cstddef>

// Declares a file the build stored in the program (vantelo_embed_file) under
// a symbol name: its bytes, symbol_data, and their count, symbol_size.
#define VANTELO_STORED_FILE(symbol)           \
  extern const unsigned char symbol##_data[]; \
  extern const std::size_t symbol##_size
