/* Stands in for the skin library when the contact sheet is drawn: the real
 * program loads it, and it hands the real library the skin named in
 * VANTELO_SHEET_SKIN instead of the one the program chose. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*attach_fn)(const unsigned char*, int, const char*, int, int, int);

__attribute__((visibility("default"))) int SkinH_AttachRes(const unsigned char* data, int length,
                                                           const char* text, int a, int b, int c) {
  const char* library = getenv("VANTELO_SHEET_LIBRARY");
  const char* skin = getenv("VANTELO_SHEET_SKIN");
  void* real = library ? dlopen(library, RTLD_NOW | RTLD_LOCAL) : NULL;
  attach_fn attach = real ? (attach_fn)dlsym(real, "SkinH_AttachRes") : NULL;
  if (!attach) return -1;
  FILE* file = skin ? fopen(skin, "rb") : NULL;
  if (!file) return attach(data, length, text, a, b, c);
  static unsigned char block[1 << 20];
  const size_t size = fread(block, 1, sizeof block, file);
  fclose(file);
  return attach(block, (int)size, text, a, b, c);
}
