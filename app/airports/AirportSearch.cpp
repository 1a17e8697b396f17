// SPDX-License-Identifier: MIT
#include "app/airports/AirportSearch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "navdata/PositionText.h"

namespace corvane::airports {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr unsigned char UpperAnsiOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    // Latin-1 block of the code page: à..þ -> À..Þ, except the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return 0x8A;  // š
        case 0x9C:
            return 0x8C;  // œ
        case 0x9E:
            return 0x8E;  // ž
        case 0xFF:
            return 0x9F;  // ÿ
        default:
            return c;
    }
}

// The same as a table: the search tests every character of every airport name.
constexpr std::array<unsigned char, 256> kUpperAnsi = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = UpperAnsiOf(static_cast<unsigned char>(c));
    return table;
}();

unsigned char UpperAnsi(unsigned char c) {
    return kUpperAnsi[c];
}

// Whether texts, upper-cased as UpperCaseAnsi does, hold an upper-case key:
// the search's test of every airport name, without a copy of the name. The
// key is looked for from its last character back, and a window that fails
// moves on by as far as the text's character under the key's last place
// allows (Horspool's rule), counted on the upper-cased characters: for a
// four-letter code most windows look at one character.
class UpperCasedKey {
  public:
    explicit UpperCasedKey(std::string_view key) : key_(key) {
        const std::size_t m = key_.size();
        shift_.fill(m);
        for (int c = 0; c < 256 && m > 0; ++c) {
            const unsigned char upper = UpperAnsi(static_cast<unsigned char>(c));
            for (std::size_t i = 0; i + 1 < m; ++i)
                if (static_cast<unsigned char>(key_[i]) == upper)
                    shift_[static_cast<std::size_t>(c)] = m - 1 - i;
        }
    }

    bool HeldBy(std::string_view text) const {
        const std::size_t m = key_.size();
        if (m == 0)
            return true;
        for (std::size_t at = 0; at + m <= text.size();) {
            std::size_t j = m - 1;
            while (UpperAnsi(static_cast<unsigned char>(text[at + j])) ==
                   static_cast<unsigned char>(key_[j])) {
                if (j == 0)
                    return true;
                --j;
            }
            at += shift_[static_cast<unsigned char>(text[at + m - 1])];
        }
        return false;
    }

  private:
    std::string_view key_;
    std::array<std::size_t, 256> shift_{};
};

}  // namespace

std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string UpperCaseAnsi(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(UpperAnsi(static_cast<unsigned char>(c)));
    return upper;
}

std::string SearchResultLine(const navdata::AirportRecord& airport) {
    const double latitude = airport.latitude;
    const double longitude = airport.longitude;
    std::string line = TrimBlanks(airport.name);
    line += " {";
    line += latitude < 0 ? "S" : "N";
    line += navdata::NumberText(std::floor(std::fabs(latitude)));
    line += "  ";
    line += longitude < 0 ? "W" : "E";
    double a = std::fabs(longitude);
    if (a > 360)
        a -= 360;
    line += navdata::NumberText(std::fmod(std::floor(a), 360.0));
    line += "}";
    return line;
}

namespace {

// The records searched: those the file counts and the table holds.
int SearchedAirports(const navdata::AirportDatabase& db) {
    return std::min<int>(db.AirportCount, static_cast<int>(db.Airports.size()) - 1);
}

// Record i as a result, when it stands at a real position.
void AddResult(const navdata::AirportDatabase& db, int i, SearchResults& results) {
    const navdata::AirportRecord& airport = db.Airports[std::size_t(i)];
    if (airport.latitude == 0 || airport.longitude == 0)
        return;
    results.airports.push_back(i);
    results.lines.push_back(SearchResultLine(airport));
}

constexpr std::size_t kPairs = std::size_t{1} << 16;

// The pair of characters that starts at text[at].
std::size_t PairAt(std::string_view text, std::size_t at) {
    return std::size_t{static_cast<unsigned char>(text[at])} << 8 |
           static_cast<unsigned char>(text[at + 1]);
}

}  // namespace

// Every record whose name holds the key, at a real position.
SearchResults FindAirports(const navdata::AirportDatabase& db, std::string_view searchText) {
    const std::string key = UpperCaseAnsi(TrimBlanks(searchText));
    const UpperCasedKey upperKey(key);
    SearchResults results;
    const int count = SearchedAirports(db);
    for (int i = 1; i <= count; ++i) {
        if (upperKey.HeldBy(db.Airports[std::size_t(i)].name))
            AddResult(db, i, results);
    }
    return results;
}

AirportSearchIndex::AirportSearchIndex(const navdata::AirportDatabase& db) {
    const int count = SearchedAirports(db);
    ends_.assign(1, 0);
    for (int i = 1; i <= count; ++i) {
        // Upper case twice is upper case once: the key's test reads these
        // names as it reads the records' own.
        names_ += UpperCaseAnsi(db.Airports[std::size_t(i)].name);
        ends_.push_back(names_.size());
    }
    // The names of each pair, counted and then placed, each name once however
    // often it holds the pair.
    std::vector<std::int32_t> lastName(kPairs, 0);
    const auto eachPair = [&](auto use) {
        for (int i = 1; i <= count; ++i) {
            for (std::size_t at = ends_[std::size_t(i) - 1]; at + 1 < ends_[std::size_t(i)]; ++at) {
                const std::size_t pair = PairAt(names_, at);
                if (lastName[pair] != i) {
                    lastName[pair] = i;
                    use(pair, i);
                }
            }
        }
    };
    pairStart_.assign(kPairs + 1, 0);
    eachPair([&](std::size_t pair, int) { ++pairStart_[pair + 1]; });
    for (std::size_t pair = 0; pair < kPairs; ++pair)
        pairStart_[pair + 1] += pairStart_[pair];
    pairNames_.resize(pairStart_[kPairs]);
    std::vector<std::uint32_t> next(pairStart_.begin(), pairStart_.end() - 1);
    std::fill(lastName.begin(), lastName.end(), 0);
    eachPair([&](std::size_t pair, int i) { pairNames_[next[pair]++] = i; });
}

SearchResults AirportSearchIndex::Find(const navdata::AirportDatabase& db,
                                       std::string_view searchText) const {
    const int count = std::min(SearchedAirports(db), static_cast<int>(ends_.size()) - 1);
    const std::string key = UpperCaseAnsi(TrimBlanks(searchText));
    SearchResults results;
    if (count < 1)
        return results;
    const UpperCasedKey upperKey(key);
    const std::string_view names(names_);
    const auto addIfHeld = [&](std::size_t i) {
        if (upperKey.HeldBy(names.substr(ends_[i - 1], ends_[i] - ends_[i - 1])))
            AddResult(db, static_cast<int>(i), results);
    };
    if (key.size() < 2) {  // no pair to go by: every name is tested
        for (std::size_t i = 1; i <= std::size_t(count); ++i)
            addIfHeld(i);
        return results;
    }
    // Only a name that holds each pair of the key can hold the key: the names
    // of its rarest pair are tested.
    const auto namesOf = [this](std::size_t pair) {
        return pairStart_[pair + 1] - pairStart_[pair];
    };
    std::size_t rarest = PairAt(key, 0);
    for (std::size_t j = 1; j + 1 < key.size(); ++j)
        if (namesOf(PairAt(key, j)) < namesOf(rarest))
            rarest = PairAt(key, j);
    for (std::uint32_t k = pairStart_[rarest]; k < pairStart_[rarest + 1]; ++k) {
        const auto i = std::size_t(pairNames_[k]);
        if (i > std::size_t(count))
            break;
        addIfHeld(i);
    }
    return results;
}

SearchResults FindAirports(const navdata::AirportDatabase& db, std::string_view searchText,
                           const AirportSearchIndex* index) {
    return index != nullptr ? index->Find(db, searchText) : FindAirports(db, searchText);
}

}  // namespace corvane::airports
