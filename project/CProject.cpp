/*
 * Reads a JSON project file into metadata and per-type asset lists. load reads the file whole and
 * parses it. Each "meta" member becomes a string, integer or float variant. The entries of
 * "textures", "sounds" and "scripts" become image, sound and code assets. Any parse or type error
 * is caught, printed, and makes load return false. getName, getAssetCount and getAsset then read
 * what load stored.
 */
#include "project/CProject.h"

#include "env/ConsoleLine.h"
#include "runtime/IAsset.h"
#include "runtime/IFileObject.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using Json = nlohmann::json;

// A section that is missing, null or an empty array is empty; any other
// non-object makes the JSON library raise its own type error.
Json::object_t sectionMembers(const Json& root, const char* key) {
    const auto found = root.find(key);
    // Example: "meta": [] counts as no section, while "meta": 5 throws a type error that load
    // catches.
    if (found == root.end() || found->is_null() || (found->is_array() && found->empty()))
        return {};
    return found->get<Json::object_t>();
}

float toFloat(double value) {
    // Out-of-range doubles don't convert to float defined; saturate to infinity.
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

std::optional<long long> wholeNumber(double value) {
    // 2^63 is exact in a double; the range is [-2^63, 2^63).
    constexpr double kLimit = 9223372036854775808.0;
    // Examples: 3.0 gives 3, while 3.5, NaN and 1e19 give nothing and become floats instead.
    if (!std::isfinite(value) || std::trunc(value) != value || value < -kLimit || value >= kLimit)
        return std::nullopt;
    return static_cast<long long>(value);
}

// Null when the value can't be metadata (true, false, null, object, array).
std::optional<Tavrix::CVariant> toVariant(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return Tavrix::CVariant(Tavrix::CString(text.data(), text.size()));
    }
    // Unsigned first: the library counts unsigned numbers as integers too.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // Example: 18446744073709551615 is above the int64 maximum and becomes the float nearest
        // 1.8e19.
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Tavrix::CVariant(static_cast<long long>(number));
        return Tavrix::CVariant(toFloat(static_cast<double>(number)));
    }
    if (value.is_number_integer())
        return Tavrix::CVariant(static_cast<long long>(value.get<int64_t>()));
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (const auto whole = wholeNumber(number))
            return Tavrix::CVariant(*whole);
        return Tavrix::CVariant(toFloat(number));
    }
    return std::nullopt;
}

Tavrix::CString toCString(const std::string& text) {
    return Tavrix::CString(text.data(), text.size());
}

} // namespace

CProject::CProject(const Tavrix::CString& path, const Tavrix::CString& folder)
    : m_path(path), m_folder(folder) {
    // The three known types start with empty lists. getAssetCount and getAsset treat any other
    // type as empty too.
    m_assets[Tavrix::eAssetType_Sound];
    m_assets[Tavrix::eAssetType_Image];
    m_assets[Tavrix::eAssetType_Code];
}

bool CProject::load(Tavrix::IFileObject* file) {
    if (!file)
        return false;
    const int32_t size = file->getSize();
    if (size < 0)
        return false;
    std::string text(static_cast<size_t>(size), '\0');
    if (!file->read(text.data(), static_cast<uint32_t>(size)))
        return false;

    try {
        const Json root = Json::parse(text);
        if (!root.is_object())
            return false;

        for (const auto& [key, value] : sectionMembers(root, "meta")) {
            const auto variant = toVariant(value);
            // An unusable member stops the load, but the members already set stay set.
            if (!variant) {
                writeConsoleLine("FAILED TO READ METADATA: " + key);
                return false;
            }
            setMetaData(toCString(key), *variant);
        }

        const std::pair<const char*, int32_t> sections[] = {
            {"textures", Tavrix::eAssetType_Image},
            {"sounds", Tavrix::eAssetType_Sound},
            {"scripts", Tavrix::eAssetType_Code},
        };
        for (const auto& [section, type] : sections) {
            // A non-string file value throws the library's type error, which is caught below. load
            // then fails with the earlier sections already added.
            for (const auto& [key, value] : sectionMembers(root, section))
                addAsset(type, toCString(key), toCString(value.get<std::string>()));
        }
        return true;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        writeConsoleLine(message.empty() ? "Unknown exception" : message);
    } catch (...) {
        writeConsoleLine("Unknown exception");
    }
    return false;
}

Tavrix::CString CProject::getName() const {
    const auto found = m_metaData.find(Tavrix::CString("name"));
    if (found != m_metaData.end() && found->second.type() == Tavrix::eVariantType_String)
        return found->second.toString();
    // Example: a numeric "name" is ignored, and the project file path is returned instead.
    return m_path;
}

void CProject::setMetaData(const Tavrix::CString& key, const Tavrix::CVariant& value) {
    writeConsoleLine(" -> " + key.str() + " = " + value.toString().str());
    // emplace leaves an existing key's value in place, although the new value is still printed.
    m_metaData.emplace(key, value);
}

void CProject::addAsset(int32_t type, const Tavrix::CString& name, const Tavrix::CString& file) {
    std::vector<CProjectAsset>& list = m_assets[type];
    // Duplicates are judged by file alone, so a second name for the same file is dropped.
    for (const CProjectAsset& asset : list) {
        if (asset.file == file)
            return;
    }
    list.push_back(CProjectAsset{name, file, type});
}

int32_t CProject::getAssetCount(int32_t type) const {
    const auto found = m_assets.find(type);
    return found == m_assets.end() ? 0 : static_cast<int32_t>(found->second.size());
}

CProjectAsset CProject::getAsset(int32_t type, int32_t index) const {
    const auto found = m_assets.find(type);
    // An unknown type or an out-of-range index gives an empty entry of type 0 rather than failing.
    if (found == m_assets.end() || index < 0 || static_cast<size_t>(index) >= found->second.size())
        return CProjectAsset{};
    return found->second[static_cast<size_t>(index)];
}
