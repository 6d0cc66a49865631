// she-pack: build-time tool that joins the shared skin stylesheet with one
// skin's palette and wraps the result into a .SHE block.
//   she-pack <skin.css> <NN-name.palette> <out.she>
// The joined stylesheet's first line names the skin: /* name: Slate Evening */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "she_format.h"
#include "she_join.h"

namespace {

bool readFile(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Name from a first line of the form "/* name: <text> */".
bool skinName(const std::string& css, std::string* name) {
  const std::string prefix = "/* name: ";
  const std::string suffix = " */";
  const std::string line = css.substr(0, css.find('\n'));
  if (line.size() <= prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) != 0 ||
      line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  *name = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
  return true;
}

// The skin number is the palette file name's leading digits: "07-graphite.palette".
std::string skinNumber(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dash = file.find('-');
  if (dash == 0 || dash == std::string_view::npos) return {};
  const std::string_view digits = file.substr(0, dash);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return std::string(digits);
}

}  // namespace

int main(int argc, char** argv) {
  namespace se = vantelo::skinengine;
  if (argc != 4) {
    std::fprintf(stderr, "usage: she-pack <skin.css> <NN-name.palette> <out.she>\n");
    return 2;
  }
  std::string shared, palette;
  for (const auto& [path, text] : {std::pair{argv[1], &shared}, std::pair{argv[2], &palette}}) {
    if (!readFile(path, text)) {
      std::fprintf(stderr, "she-pack: cannot read %s\n", path);
      return 1;
    }
  }
  const std::string number = skinNumber(argv[2]);
  if (number.empty()) {
    std::fprintf(stderr, "she-pack: %s: the file name must start with the skin number: NN-name.palette\n", argv[2]);
    return 1;
  }
  const se::JoinResult joined = se::joinSkin({argv[1], shared}, {argv[2], palette}, number);
  if (!joined.error.empty()) {
    std::fprintf(stderr, "she-pack: %s\n", joined.error.c_str());
    return 1;
  }
  const std::string& css = joined.stylesheet;
  std::string name;
  if (!skinName(css, &name)) {
    std::fprintf(stderr, "she-pack: %s: first line must be /* name: ... */\n", argv[1]);
    return 1;
  }
  const auto block = se::encodeSkin(name, css);
  // Refuse to emit a block the library would turn down (e.g. stray bytes
  // that are not UTF-8), so the failure shows at build time.
  const auto status = se::parseSkin(block.data(), block.size(), nullptr);
  if (status != se::ParseStatus::ok) {
    std::fprintf(stderr, "she-pack: %s: %s\n", argv[2], se::describe(status));
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "she-pack: cannot write %s\n", argv[3]);
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
