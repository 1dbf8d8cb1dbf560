#pragma once
// The contents of a profile and their text form: an INI file that ordinary INI readers read,
// in which every application name, key and value survives exactly, whatever bytes it holds.
// docs/profile-format.md describes the form.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct ProfileValue {
    std::string bytes;
    bool binary = false;  // written as data: kept in the hex form

    bool operator==(const ProfileValue&) const = default;
};

struct ProfileApplication {
    std::string name;
    std::vector<std::pair<std::string, ProfileValue>> keys;  // in the order first written

    bool operator==(const ProfileApplication&) const = default;
};

// Applications and keys keep the order in which they were first written; names match exactly,
// letter case included. Names are indexed, so that building a profile of many keys costs in
// proportion to its size: profiles come from files that anybody may have grown.
class ProfileContents {
public:
    const ProfileValue* Find(std::string_view application, std::string_view key) const;
    void Set(std::string_view application, std::string_view key, ProfileValue value);
    void RemoveKey(std::string_view application, std::string_view key);
    void RemoveApplication(std::string_view application);

    // The applications with their keys, in their order: a copy, for checks and tests.
    std::vector<ProfileApplication> applications() const;

    // FormatProfileText. Each application's part of the text is kept until that application
    // changes, so that rewriting a large profile after a small change costs little more than
    // copying its text.
    std::string Text() const;

    // What one key (or, without a key, one whole application) holds now, to be put back with
    // Restore when a change of just that is dropped; cheaper than a copy of everything.
    struct Snapshot {
        std::string application;
        std::optional<std::string> key;
        std::size_t applicationAt = 0;        // where the application stood
        std::optional<ProfileApplication> whole;  // the application, for a change of all of it
        bool applicationExisted = false;
        std::size_t keyAt = 0;                // where the key stood
        std::optional<ProfileValue> value;    // the key's value; nothing: it had none
    };
    Snapshot Take(std::string_view application, std::optional<std::string_view> key) const;
    void Restore(Snapshot snapshot);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Name to position in its vector.
    using Index = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

    // One application, a section of the file, with what is kept beside it.
    struct Section {
        ProfileApplication application;  // its name and keys
        Index keyIndex;                  // each key's position in application.keys
        mutable std::string text;        // its part of the text; empty: to be made anew
    };

    static std::size_t PositionIn(const Index& index, std::string_view name);
    static void ReindexKeys(Section& section);
    void ReindexApplications();
    void InsertApplication(std::size_t at, ProfileApplication application);

    std::vector<Section> sections_;
    Index applicationIndex_;  // each application's position in sections_
};

// Reads whatever can be read: lines that make no sense are skipped, a key given twice keeps its
// last value, an application given twice is one application.
ProfileContents ParseProfileText(std::string_view text);

std::string FormatProfileText(const ProfileContents& contents);
