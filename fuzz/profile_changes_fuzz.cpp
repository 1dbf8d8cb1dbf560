// Changes to a profile's contents as the profile functions make them: keys set and removed,
// applications removed, and a change taken back after its write failed. After every step the
// contents, what they find and their text are those of a plain list of the same changes, and a
// change taken back leaves everything as it was before it, its text included.
//
// Input: one step per three bytes: what to do, which application, which key; a set value is the
// step's own bytes.
#include "fuzz_support.h"

#include "platform/os/profile_format.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The plain list the contents are held against.
using Keys = std::vector<std::pair<std::string, ProfileValue>>;
using Model = std::vector<std::pair<std::string, Keys>>;

constexpr std::array<std::string_view, 4> kApplications = {"Window", "Settings", "", "W\x81rde"};
constexpr std::array<std::string_view, 4> kKeys = {"Main", "Pipe", "", "hex:"};

Model::iterator FindApplication(Model& model, std::string_view name)
{
    return std::find_if(model.begin(), model.end(), [&](const auto& app) { return app.first == name; });
}

void ModelSet(Model& model, std::string_view application, std::string_view key, const ProfileValue& value)
{
    auto app = FindApplication(model, application);
    if (app == model.end())
        app = model.insert(model.end(), {std::string(application), {}});
    auto entry = std::find_if(app->second.begin(), app->second.end(), [&](const auto& k) { return k.first == key; });
    if (entry == app->second.end())
        app->second.emplace_back(std::string(key), value);
    else
        entry->second = value;
}

void ModelRemoveKey(Model& model, std::string_view application, std::string_view key)
{
    const auto app = FindApplication(model, application);
    if (app == model.end())
        return;
    std::erase_if(app->second, [&](const auto& k) { return k.first == key; });
    if (app->second.empty())
        model.erase(app);
}

void ModelRemoveApplication(Model& model, std::string_view application)
{
    const auto app = FindApplication(model, application);
    if (app != model.end())
        model.erase(app);
}

bool Matches(const ProfileContents& contents, const Model& model)
{
    const auto& apps = contents.applications();
    if (apps.size() != model.size())
        return false;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (apps[i].name != model[i].first || apps[i].keys.size() != model[i].second.size())
            return false;
        for (std::size_t k = 0; k < apps[i].keys.size(); ++k) {
            const auto& [key, value] = model[i].second[k];
            if (apps[i].keys[k].first != key || apps[i].keys[k].second != value)
                return false;
            const ProfileValue* found = contents.Find(model[i].first, key);
            if (!found || *found != value)
                return false;
        }
    }
    return true;
}

// The text of the same contents made afresh, with nothing kept from before.
std::string FreshText(const Model& model)
{
    ProfileContents fresh;
    for (const auto& [application, keys] : model)
        for (const auto& [key, value] : keys)
            fresh.Set(application, key, value);
    return FormatProfileText(fresh);
}

void CheckHolds(const ProfileContents& contents, const Model& model)
{
    FUZZ_CHECK(Matches(contents, model));
    for (const std::string_view application : kApplications) {
        const bool held = std::any_of(model.begin(), model.end(), [&](const auto& app) { return app.first == application; });
        for (const std::string_view key : kKeys)
            if (!held)
                FUZZ_CHECK(contents.Find(application, key) == nullptr);
    }
    FUZZ_CHECK(contents.Text() == FreshText(model));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProfileContents contents;
    Model model;
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const std::uint8_t what = data[at];
        const std::string_view application = kApplications[data[at + 1] % kApplications.size()];
        const std::string_view key = kKeys[data[at + 2] % kKeys.size()];
        const ProfileValue value{std::string(AsText(data + at, 3)), (what & 0x10) != 0};

        // A step with the high bit set is written and then taken back, as after a failed write.
        const bool takenBack = (what & 0x80) != 0;
        const bool wholeApplication = what % 3 == 2;
        std::optional<ProfileContents::Snapshot> before;
        const Model modelBefore = model;
        const std::string textBefore = contents.Text();
        if (takenBack)
            before = contents.Take(application, wholeApplication ? std::nullopt : std::optional(key));

        switch (what % 3) {
        case 0:
            contents.Set(application, key, value);
            ModelSet(model, application, key, value);
            break;
        case 1:
            contents.RemoveKey(application, key);
            ModelRemoveKey(model, application, key);
            break;
        case 2:
            contents.RemoveApplication(application);
            ModelRemoveApplication(model, application);
            break;
        }
        CheckHolds(contents, model);

        if (before) {
            contents.Restore(std::move(*before));
            model = modelBefore;
            CheckHolds(contents, model);
            FUZZ_CHECK(contents.Text() == textBefore);
        }
    }
    return 0;
}
