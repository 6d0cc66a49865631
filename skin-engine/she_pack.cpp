// she-pack: build-time tool that wraps one skin stylesheet into a .SHE block.
//   she-pack <skin.css> <out.she>
// The stylesheet's first line names the skin: /* name: Slate Evening */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "she_format.h"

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

}  // namespace

int main(int argc, char** argv) {
    namespace se = vantelo::skinengine;
    if (argc != 3) {
        std::fprintf(stderr, "usage: she-pack <skin.css> <out.she>\n");
        return 2;
    }
    std::string css;
    if (!readFile(argv[1], &css)) {
        std::fprintf(stderr, "she-pack: cannot read %s\n", argv[1]);
        return 1;
    }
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
        std::fprintf(stderr, "she-pack: %s: %s\n", argv[1], se::describe(status));
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "she-pack: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
