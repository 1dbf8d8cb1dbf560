#pragma once
// The contents of a profile and their text form: an INI file that ordinary INI readers read,
// in which every application name, key and value survives exactly, whatever bytes it holds.
// docs/profile-format.md describes the form.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ProfileValue {
    std::string bytes;
    bool binary = false;  // written as data: kept in the hex form
};

struct ProfileApplication {
    std::string name;
    std::vector<std::pair<std::string, ProfileValue>> keys;  // in the order first written
};

// Applications and keys keep the order in which they were first written; names match exactly,
// letter case included.
class ProfileContents {
public:
    const ProfileValue* Find(std::string_view application, std::string_view key) const;
    void Set(std::string_view application, std::string_view key, ProfileValue value);
    void RemoveKey(std::string_view application, std::string_view key);
    void RemoveApplication(std::string_view application);

    const std::vector<ProfileApplication>& applications() const { return applications_; }

private:
    std::vector<ProfileApplication> applications_;
};

// Reads whatever can be read: lines that make no sense are skipped, a key given twice keeps its
// last value, an application given twice is one application.
ProfileContents ParseProfileText(std::string_view text);

std::string FormatProfileText(const ProfileContents& contents);
