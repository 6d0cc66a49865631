/* Public interface of the skin library SkinH_EL.dll.
 *
 * The library has one entry point. Callers usually load it at run time
 * (dlopen + dlsym "SkinH_AttachRes"); SkinH_AttachRes_fn is the matching
 * pointer type. The skin block format is described in FORMAT.md. */
#ifndef VANTELO_SKINH_H
#define VANTELO_SKINH_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of SkinH_AttachRes. On any nonzero code nothing was applied
 * and the skin that was in force before the call stays in force. */
enum SkinH_Result {
  SKINH_OK = 0,                /* applied, or nothing to apply (null data / length 0) */
  SKINH_E_ARGUMENT = 1,        /* negative length */
  SKINH_E_MAGIC = 2,           /* data does not start with ".SHE" */
  SKINH_E_TRUNCATED = 3,       /* shorter than the 20-byte header */
  SKINH_E_VERSION = 4,         /* format version other than 1 */
  SKINH_E_HEADER_LENGTH = 5,   /* header length field is not 20 */
  SKINH_E_LENGTH_MISMATCH = 6, /* header + name + stylesheet != length */
  SKINH_E_CHECKSUM = 7,        /* CRC-32 of the content does not match */
  SKINH_E_TEXT = 8,            /* name or stylesheet not UTF-8, or holds a NUL */
  SKINH_E_STYLESHEET = 9,      /* GTK rejected the stylesheet */
  SKINH_E_NO_DISPLAY = 10      /* GTK not initialised / no default screen */
};

#if defined(SKINH_BUILDING_LIBRARY)
#define SKINH_API __attribute__((visibility("default")))
#else
#define SKINH_API
#endif

/* Makes every window of the process, present and future, draw with the skin
 * in `data`. A later call replaces the earlier skin. The library copies what
 * it needs before returning, so the caller may free `data` at once.
 *
 * data, length: the .SHE block; null data or length 0 applies nothing and
 *               returns SKINH_OK (the current skin stays).
 * password, a, b, c: reserved; pass "" (or null) and zeros.
 *
 * Call on the thread that runs GTK, after gtk_init(). */
SKINH_API int SkinH_AttachRes(const unsigned char* data, int length, const char* password, int a, int b, int c);

typedef int (*SkinH_AttachRes_fn)(const unsigned char* data, int length, const char* password, int a, int b, int c);

#ifdef __cplusplus
}
#endif

#endif /* VANTELO_SKINH_H */
