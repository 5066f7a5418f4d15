// The shipped templates and feature nodes only name sprites the catalogue paints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/draw/SpriteCatalogue.h"
#include "platform/resources/ResourceStore.h"

namespace {

namespace fs = std::filesystem;

// Every "sprite" value in the document, with where it was met.
void CollectSprites(const nlohmann::json& j, const std::string& where, std::map<std::string, std::string>& out) {
    // Scalars match neither branch, so they end the recursion.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A name met twice keeps the place where it was first found, because emplace leaves an
            // existing entry alone. A "sprite" key whose value isn't a string is not recorded, but
            // the walk still goes into it.
            if (it.key() == "sprite" && it->is_string()) out.emplace(it->get<std::string>(), where);
            CollectSprites(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectSprites(v, where, out);
    }
}

TEST(ShippedSpritesTest, EveryTemplateSpriteIsInTheCatalogue) {
    const fs::path resources = fs::path(Platform::ResourceStore::Root()) / "resources";
    std::map<std::string, std::string> sprites;
    for (const char* folder : {"Templates", "Mechanics"}) {
        // The directory iterator throws on a missing folder, so this check fails first and names
        // the folder.
        ASSERT_TRUE(fs::is_directory(resources / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(resources / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions turned off, bad JSON comes back as a discarded value, which lets the
            // next check name the file.
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            CollectSprites(doc, entry.path().filename().string(), sprites);
        }
    }
    // With no names collected the loop below would check nothing and still pass.
    ASSERT_FALSE(sprites.empty());
    for (const auto& [name, where] : sprites)
        EXPECT_NE(Platform::SpriteCatalogue::Instance().Find(name), nullptr) << name << " named in " << where;
}

}  // namespace
