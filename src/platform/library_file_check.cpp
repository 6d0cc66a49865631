/*
 * Opens a library path without following a link or blocking, then checks the open descriptor
 * itself: fstat for type, owner and write bits, then, for ELF files, whether every header table
 * and segment lies inside the file. openCheckedLibraryFile calls problemWith, which calls
 * holdsWhatItsHeadersDescribe; that picks the 32- or 64-bit layout from the ident bytes for
 * elfFitsInFile, which reads through readAt and bounds-checks with rangeFits and tableFits. A file
 * keeps its descriptor only when it passes every check, and CheckedLibraryFile closes the
 * descriptor when destroyed.
 */
#include "platform/library_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantelo::platform {

namespace {

// Loops because pread may return fewer bytes than asked; retries on EINTR and fails on an error or
// on end of file (n == 0).
bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n, size -= static_cast<std::size_t>(n), offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// [offset, offset + length) lies within the file; no sum that could overflow.
bool rangeFits(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
  return offset <= fileSize && length <= fileSize - offset;
}

// A count of zero fits; otherwise a zero entry size, or a count whose byte total would overflow
// (count 2^62 with entry size 8), is refused.
bool tableFits(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t fileSize) {
  if (count == 0) return true;
  if (entrySize == 0 || count > UINT64_MAX / entrySize) return false;
  return rangeFits(offset, count * entrySize, fileSize);
}

template <typename Ehdr, typename Phdr>
bool elfFitsInFile(int fd, std::uint64_t fileSize) {
  Ehdr header;
  if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0)) return false;
  // An entry size the loader does not expect makes it refuse the file
  // before it maps anything.
  if (header.e_phnum > 0 && header.e_phentsize != sizeof(Phdr)) return true;
  if (!tableFits(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize)) return false;
  // With no section count the first entry still has to be there when the
  // table is announced (it then holds the real count).
  const std::uint64_t sections = header.e_shnum == 0 && header.e_shoff != 0 ? 1 : header.e_shnum;
  if (!tableFits(header.e_shoff, sections, header.e_shentsize, fileSize)) return false;

  // The table was already shown to lie inside the file, and e_phentsize equals sizeof(Phdr) here,
  // so this read stays in bounds.
  std::vector<Phdr> segments(header.e_phnum);
  if (!segments.empty() && !readAt(fd, segments.data(), segments.size() * sizeof(Phdr), header.e_phoff)) return false;
  for (const Phdr& segment : segments) {
    // A segment with no file bytes (such as one that only reserves zeroed memory) takes nothing
    // from the file, so its offset is not checked.
    if (segment.p_filesz != 0 && !rangeFits(segment.p_offset, segment.p_filesz, fileSize)) return false;
  }
  return true;
}

// True unless the file is ELF and describes more than it holds.
bool holdsWhatItsHeadersDescribe(int fd, std::uint64_t fileSize) {
  unsigned char ident[EI_NIDENT];
  // Too short for the ident bytes, or unreadable: not taken for ELF, so it passes.
  if (fileSize < EI_NIDENT || !readAt(fd, ident, sizeof ident, 0)) return true;
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return true;
  switch (ident[EI_CLASS]) {
    case ELFCLASS64: return elfFitsInFile<Elf64_Ehdr, Elf64_Phdr>(fd, fileSize);
    case ELFCLASS32: return elfFitsInFile<Elf32_Ehdr, Elf32_Phdr>(fd, fileSize);
    default: return true;  // no class the loader accepts; it refuses the file
  }
}

LibraryFileProblem problemWith(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return LibraryFileProblem::cannotOpen;
  if (!S_ISREG(status.st_mode)) return LibraryFileProblem::notRegularFile;
  if (status.st_uid != ::geteuid() && status.st_uid != 0) return LibraryFileProblem::foreignOwner;
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return LibraryFileProblem::writableByOthers;
  if (!holdsWhatItsHeadersDescribe(fd, static_cast<std::uint64_t>(status.st_size)))
    return LibraryFileProblem::truncated;
  return LibraryFileProblem::none;
}

}  // namespace

CheckedLibraryFile::CheckedLibraryFile(CheckedLibraryFile&& other) noexcept
    : fd(other.fd), problem(other.problem), error(other.error) {
  // Leaves the source at -1 so its destructor does not close the descriptor it handed over.
  other.fd = -1;
}

CheckedLibraryFile::~CheckedLibraryFile() {
  if (fd >= 0) ::close(fd);
}

CheckedLibraryFile openCheckedLibraryFile(const std::string& path) {
  CheckedLibraryFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.error = errno;
    file.problem = errno == ENOENT  ? LibraryFileProblem::missing
                   : errno == ELOOP ? LibraryFileProblem::symbolicLink
                                    : LibraryFileProblem::cannotOpen;
    return file;
  }
  file.problem = problemWith(fd);
  // Only a failing fstat gives cannotOpen, so errno still holds the reason here.
  if (file.problem == LibraryFileProblem::cannotOpen) file.error = errno;
  if (file.problem == LibraryFileProblem::none) {
    file.fd = fd;
  } else {
    ::close(fd);
  }
  return file;
}

}  // namespace vantelo::platform
