#include "engine/physics/CollisionMatrix.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zw {

void CollisionMatrix::set(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool CollisionMatrix::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot read the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

bool CollisionMatrix::parse(const std::string& text, const std::string& fileName, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = fileName + ": " + what;
        return false;
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("expected an object with an \"ignore\" list");
    CollisionMatrix next;
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) return fail("\"ignore\" must be a list of [layer, layer] pairs");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            const std::string where = "\"ignore\"[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
                return fail(where + " must be a pair of layer numbers");
            const auto a = pair[0].get<std::int64_t>(), b = pair[1].get<std::int64_t>();
            if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
                return fail(where + " names a layer outside 0-31");
            next.set(static_cast<int>(a), static_cast<int>(b), false);
        }
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "ignore") return fail("unknown key \"" + it.key() + "\"");
    *this = next;
    return true;
}

} // namespace zw
