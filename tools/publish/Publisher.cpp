#include "tools/publish/Publisher.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "boot/services/AutoScripts.h"
#include "core/crypto/Encrypter.h"
#include "core/json/JsonNode.h"
#include "core/json/JsonParser.h"
#include "core/util/AtomicFile.h"
#include "core/util/WholeFile.h"
#include "core/util/ZADozodi.h"
#include "platform/archive/ZipWriter.h"
#include "platform/device/Device.h"
#include "platform/engine/BundleWriter.h"
#include "tools/publish/Processes.h"

namespace publish {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The platform folder of the bundle set: the host asks for the Android bundles.
constexpr const char* kPlatform = "Android";
constexpr const char* kAssemblyBundlePath = "Other/Common";
constexpr const char* kServerUrlToken = "${server_url}";

Bytes BytesOf(std::string_view r_text) { return Bytes(r_text.begin(), r_text.end()); }
std::string TextOf(const Bytes& r_bytes) { return std::string(r_bytes.begin(), r_bytes.end()); }
std::string Md5(const Bytes& r_bytes) { return VORODE::ZADozodi::MD5Encrypt(TextOf(r_bytes)); }

Bytes Read(const fs::path& r_path) {
    try {
        return core::WholeFile::Read(r_path);
    } catch (const std::exception& e) {
        throw PublishError("cannot read " + r_path.string() + ": " + e.what());
    }
}

Bytes Encipher(Bytes r_bytes, std::string_view r_key) { return VORODE::Encrypter::Encrypt(std::move(r_bytes), r_key); }

std::string Lower(std::string r_text) {
    for (char& c : r_text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r_text;
}

std::string Replace(std::string r_text, std::string_view r_what, std::string_view r_with) {
    for (std::size_t at = 0; (at = r_text.find(r_what, at)) != std::string::npos; at += r_with.size())
        r_text.replace(at, r_what.size(), r_with);
    return r_text;
}

std::string Quoted(std::string_view r_text) {
    std::string out = "\"";
    for (char c : r_text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Writes the bytes unless the file already holds exactly them. True when it wrote.
bool WriteIfChanged(const fs::path& r_path, const Bytes& r_bytes) {
    std::error_code error;
    if (fs::is_regular_file(r_path, error) && fs::file_size(r_path, error) == r_bytes.size() &&
        core::WholeFile::Read(r_path) == r_bytes)
        return false;
    std::string reason;
    if (!core::WriteFileAtomically(r_path.string(), r_bytes, &reason))
        throw PublishError("cannot write " + r_path.string() + ": " + reason);
    return true;
}

// A relative path inside the game folder that stays inside it, "/" between its steps.
std::string Relative(const fs::path& r_path, const fs::path& r_base) {
    return r_path.lexically_relative(r_base).generic_string();
}

// The regular files directly inside a folder, by name.
std::vector<fs::path> FilesIn(const fs::path& r_dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(r_dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every regular file below a folder, by relative path.
std::vector<fs::path> FilesBelow(const fs::path& r_dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(r_dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The game folder's game.ini: the seed's fields and the build's versions and names.
struct Game {
    std::string seedName;
    std::int32_t version = 1;
    std::string versionCode;
    std::string apkVersion;
    std::int32_t apkBuildNumber = 1;
    std::string versionType;
    std::string scheme;
    std::string prefix;
    std::string assetbundleFolder;
    std::string abFolder;
    bool usePdb = true;
    bool testMode = false;
    bool abUpdate = true;
    std::string downloadAddress;
    std::vector<std::string> packagedBundles;  // bundle paths the package carries
};

std::vector<std::string> CommaList(std::string_view r_text) {
    std::vector<std::string> items;
    std::string item;
    auto flush = [&] {
        const auto begin = item.find_first_not_of(" \t");
        if (begin != std::string::npos) items.push_back(item.substr(begin, item.find_last_not_of(" \t") - begin + 1));
        item.clear();
    };
    for (char c : r_text) {
        if (c == ',') {
            flush();
            continue;
        }
        item += c;
    }
    flush();
    return items;
}

// A name that becomes one step of a server address or a file name: letters, digits, '_', '-' and
// '.', and never "." or "..".
bool IsPlainName(std::string_view r_value) {
    if (r_value.empty() || r_value == "." || r_value == "..") return false;
    return std::all_of(r_value.begin(), r_value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

void RequirePlainName(const std::string& r_key, const std::string& r_value) {
    if (!IsPlainName(r_value))
        throw PublishError("game.ini: " + r_key + " must be letters, digits, '_', '-' or '.': " + r_value);
}

// A bundle path: plain names between "/".
void RequireBundlePath(const std::string& r_path) {
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = r_path.find('/', begin);
        if (!IsPlainName(std::string_view(r_path).substr(begin, end - begin)))
            throw PublishError("bundle folder names must be letters, digits, '_', '-' or '.': bundles/" + r_path);
        if (end == std::string::npos) return;
        begin = end + 1;
    }
}

Game ReadGame(const fs::path& r_dir) {
    platform::device::Settings ini;
    if (!ini.MergeFile((r_dir / "game.ini").string())) throw PublishError("no game.ini in " + r_dir.string());
    auto integer = [&](std::string_view r_key, int r_default) {
        const auto text = ini.Find(r_key);
        const int value = ini.GetInt(r_key, r_default);
        if (text && std::to_string(value) != *text)
            throw PublishError("game.ini: " + std::string(r_key) + " is not a whole number: " + *text);
        return value;
    };
    Game game;
    game.seedName = ini.Get("seed_name", "seed.json");
    game.version = integer("version", 1);
    game.versionCode = ini.Get("version_code", std::to_string(game.version));
    game.apkVersion = ini.Get("apk_version", "1.0.0");
    game.apkBuildNumber = integer("apk_build_number", 1);
    game.versionType = ini.Get("version_type", "Release");
    game.scheme = ini.Get("scheme");
    game.prefix = ini.Get("prefix");
    game.assetbundleFolder = ini.Get("assetbundle_folder");
    game.abFolder = ini.Get("ab_folder", "f1");
    game.usePdb = ini.GetBool("use_pdb", true);
    game.testMode = ini.GetBool("test_mode", false);
    game.abUpdate = ini.GetBool("ab_update", true);
    game.downloadAddress = ini.Get("download_address");
    game.packagedBundles = CommaList(ini.Get("packaged_bundles"));
    RequirePlainName("seed_name", game.seedName);
    RequirePlainName("prefix", game.prefix);
    RequirePlainName("assetbundle_folder", game.assetbundleFolder);
    RequirePlainName("ab_folder", game.abFolder);
    return game;
}

// One bundle's content before it is written.
struct BundleSource {
    std::string path;  // as the game asks for it, e.g. UI/Main
    std::string file;  // below the platform folder, e.g. ui/main_ab
    platform::engine::BundleWriter writer;
    std::vector<std::string> depends;  // bundle paths
    explicit BundleSource(std::string r_path) : path(std::move(r_path)), file(Lower(path) + "_ab"), writer(file) {}
};

// The lines of a file, trimmed, without blank ones.
std::vector<std::string> LinesOf(const Bytes& r_bytes) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        const auto begin = line.find_first_not_of(" \t\r");
        if (begin != std::string::npos) lines.push_back(line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1));
        line.clear();
    };
    for (std::uint8_t c : r_bytes) {
        if (c == '\n') {
            flush();
            continue;
        }
        line += static_cast<char>(c);
    }
    flush();
    return lines;
}

void AddAssets(BundleSource& r_bundle, const fs::path& r_dir) {
    for (const fs::path& file : FilesIn(r_dir)) {
        const std::string name = file.filename().string();
        if (name == ".depends") {
            r_bundle.depends = LinesOf(Read(file));
        } else if (file.extension() == ".prefab") {
            const Bytes json = Read(file);
            if (JsonTree::JsonParser::Parse(TextOf(json), JsonTree::TextPrivacy::Plain, false).GetKind() !=
                JsonTree::JsonNode::Kind::Object)
                throw PublishError("not an object template (a JSON object): " + file.string());
            r_bundle.writer.AddPrefab(file.stem().string(), TextOf(json));
        } else {
            r_bundle.writer.AddBytes(name, Read(file));
        }
    }
}

// Every folder below bundles/ that holds files is one bundle, named by its relative path.
std::map<std::string, BundleSource> CollectBundles(const fs::path& r_game) {
    std::map<std::string, BundleSource> bundles;
    const fs::path root = r_game / "bundles";
    std::error_code error;
    if (!fs::is_directory(root, error)) return bundles;
    std::vector<fs::path> dirs;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory()) dirs.push_back(entry.path());
    std::sort(dirs.begin(), dirs.end());
    for (const fs::path& dir : dirs) {
        if (FilesIn(dir).empty()) continue;
        const std::string path = Relative(dir, root);
        RequireBundlePath(path);
        auto [at, added] = bundles.try_emplace(Lower(path), path);
        if (!added) throw PublishError("two bundle folders differ only in case: " + path);
        AddAssets(at->second, dir);
    }
    return bundles;
}

struct Assembly {
    Bytes dll;
    Bytes pdb;
    bool compiled = false;
};

// The update assembly: code/*.cs compiled (the last build reused while sources and host surface
// are unchanged, since mcs never writes the same bytes twice), or a prebuilt
// code/DllGameMain.dll with its optional DllGameMain.pdb.
std::optional<Assembly> BuildAssembly(const fs::path& r_game, const fs::path& r_cache, const Compiler& r_compiler) {
    const fs::path code = r_game / "code";
    std::error_code error;
    if (!fs::is_directory(code, error)) return std::nullopt;
    std::vector<fs::path> sources;
    for (const fs::path& file : FilesBelow(code))
        if (file.extension() == ".cs") sources.push_back(file);
    Assembly assembly;
    if (sources.empty()) {
        if (!fs::is_regular_file(code / "DllGameMain.dll", error))
            throw PublishError("code/ holds neither C# sources nor DllGameMain.dll");
        assembly.dll = Read(code / "DllGameMain.dll");
        if (fs::is_regular_file(code / "DllGameMain.pdb", error)) assembly.pdb = Read(code / "DllGameMain.pdb");
        return assembly;
    }
    if (r_compiler.hostSurface.empty() || !fs::is_regular_file(r_compiler.hostSurface, error))
        throw PublishError("the host surface assembly is missing: " + r_compiler.hostSurface);
    std::string key = "assembly 1\n" + Md5(Read(r_compiler.hostSurface)) + "\n";
    for (const fs::path& source : sources) key += Relative(source, code) + "\n" + Md5(Read(source)) + "\n";
    const fs::path dir = r_cache / "assembly";
    const fs::path dll = dir / "DllGameMain.dll", pdb = dir / "DllGameMain.pdb", stamp = dir / "sources.md5";
    if (fs::is_regular_file(stamp, error) && TextOf(Read(stamp)) == key && fs::is_regular_file(dll, error) &&
        fs::is_regular_file(pdb, error)) {
        assembly.dll = Read(dll);
        assembly.pdb = Read(pdb);
        return assembly;
    }
    fs::create_directories(dir / "obj");
    fs::remove(stamp, error);
    const fs::path obj = dir / "obj" / "DllGameMain.dll";
    std::vector<std::string> mcs = {r_compiler.mcs,        "-nologo",
                                    "-target:library",     "-debug+",
                                    "-langversion:7",      "-r:" + r_compiler.hostSurface,
                                    "-out:" + obj.string()};
    for (const fs::path& source : sources) mcs.push_back(source.string());
    RunOrThrow(mcs, "mcs");
    RunOrThrow({r_compiler.mono, r_compiler.pdbWriter, obj.string(), dll.string(), pdb.string()}, "the pdb writer");
    assembly.dll = Read(dll);
    assembly.pdb = Read(pdb);
    assembly.compiled = true;
    WriteIfChanged(stamp, BytesOf(key));
    return assembly;
}

// game_configs.cfg: one JSON object, a member per file of configs/ named by the file's stem; a
// .json file's member is its JSON value, any other file's its text.
std::string ConfigsJson(const fs::path& r_game, const std::string& r_serverUrl) {
    std::string json = "{";
    std::set<std::string> names;
    const fs::path dir = r_game / "configs";
    std::error_code error;
    if (fs::is_directory(dir, error)) {
        for (const fs::path& file : FilesIn(dir)) {
            const std::string name = file.stem().string();
            if (!names.insert(name).second) throw PublishError("two configs named " + name + " in configs/");
            const std::string text = Replace(TextOf(Read(file)), kServerUrlToken, r_serverUrl);
            if (json.size() > 1) json += ",";
            json += Quoted(name) + ":";
            if (file.extension() == ".json") {
                JsonTree::JsonNode node = JsonTree::JsonParser::Parse(text, JsonTree::TextPrivacy::Plain, false);
                if (!node.IsObject() && node.GetKind() != JsonTree::JsonNode::Kind::Array)
                    throw PublishError("not a JSON object or array: " + file.string());
                json += text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
            } else {
                json += Quoted(text);
            }
        }
    }
    return json + "}";
}

std::string ConfigurationJson(const Game& r_game, const std::string& r_serverUrl, const Keys& r_keys) {
    return "{\"m_seedUrl\":" + Quoted(r_serverUrl + "/seed") + ",\"m_seedName\":" + Quoted(r_game.seedName) +
           ",\"m_secret\":" + Quoted(r_keys.seedKey) + ",\"m_scheme\":" + Quoted(r_game.scheme) +
           ",\"m_version_android\":" + std::to_string(r_game.version) +
           ",\"m_apkVersion_android\":" + Quoted(r_game.apkVersion) +
           ",\"m_apkBuildNumber_android\":" + std::to_string(r_game.apkBuildNumber) +
           ",\"m_versionType\":" + Quoted(r_game.versionType) + ",\"m_usePdb\":" + (r_game.usePdb ? "true" : "false") +
           ",\"m_assetbundleFolder\":" + Quoted(r_game.assetbundleFolder) + ",\"m_prefix\":" + Quoted(r_game.prefix) +
           "}";
}

void CheckKeys(const Keys& r_keys) {
    bool letters = r_keys.blobKey.size() == 8;
    for (char c : r_keys.blobKey) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (!letters) throw PublishError("secret_blob_key must be 8 ASCII letters (its value is not shown)");
}

void CheckServerUrl(const std::string& r_url) {
    if (r_url.rfind("http://", 0) != 0 && r_url.rfind("https://", 0) != 0)
        throw PublishError("server_url must start with http:// or https://: " + r_url);
    if (r_url.back() == '/') throw PublishError("server_url must not end with '/': " + r_url);
}

// Removes the files below r_dir that are not in r_keep (relative paths), and folders left empty.
void RemoveStale(const fs::path& r_dir, const std::set<std::string>& r_keep, Report& r_report, const fs::path& r_out) {
    std::error_code error;
    if (!fs::is_directory(r_dir, error)) return;
    for (const fs::path& file : FilesBelow(r_dir))
        if (!r_keep.contains(Relative(file, r_dir))) {
            fs::remove(file, error);
            r_report.written.push_back("removed " + Relative(file, r_out));
        }
    std::vector<fs::path> dirs;
    for (const auto& entry : fs::recursive_directory_iterator(r_dir))
        if (entry.is_directory()) dirs.push_back(entry.path());
    std::sort(dirs.rbegin(), dirs.rend());
    for (const fs::path& dir : dirs)
        if (fs::is_empty(dir, error)) fs::remove(dir, error);
}

}  // namespace

Report Publish(const Options& r_options) {
    CheckKeys(r_options.keys);
    CheckServerUrl(r_options.serverUrl);
    const fs::path game = r_options.gameDir;
    const fs::path out = r_options.outDir;
    const Game definition = ReadGame(game);
    const Keys& keys = r_options.keys;
    const std::string& url = r_options.serverUrl;
    Report report;
    auto write = [&](const fs::path& r_path, const Bytes& r_bytes) {
        const bool changed = WriteIfChanged(r_path, r_bytes);
        if (changed) report.written.push_back(Relative(r_path, out));
        return changed;
    };

    const fs::path server = out / "server";
    const std::string version = std::to_string(definition.version);
    const fs::path cfg = server / "cfg" / definition.assetbundleFolder / version;
    const fs::path platformDir =
        server / "ab" / definition.assetbundleFolder / version / definition.abFolder / kPlatform;

    // Bundles, the assembly's among them, then their manifest.
    std::map<std::string, BundleSource> bundles = CollectBundles(game);
    std::optional<Assembly> assembly = BuildAssembly(game, out / "cache", r_options.compiler);
    if (assembly) {
        report.assemblyCompiled = assembly->compiled;
        auto& target = bundles.try_emplace(Lower(kAssemblyBundlePath), kAssemblyBundlePath).first->second;
        auto masked = [&](Bytes r_bytes) {
            if (keys.assemblyMask != 0)
                for (std::uint8_t& b : r_bytes) b ^= keys.assemblyMask;
            return r_bytes;
        };
        target.writer.AddBytes("DllGameMain.dll", masked(assembly->dll));
        if (definition.usePdb && !assembly->pdb.empty())
            target.writer.AddBytes("DllGameMain.pdb", masked(assembly->pdb));
    }
    platform::engine::BundleManifest::Lists lists;
    for (const auto& [key, bundle] : bundles) {
        std::vector<std::string> depends;
        for (const std::string& path : bundle.depends) {
            if (!bundles.contains(Lower(path)))
                throw PublishError("bundle " + bundle.path + " depends on " + path + ", which is no bundle");
            depends.push_back(Lower(path) + "_ab");
        }
        lists.emplace_back(bundle.file, std::move(depends));
    }
    std::map<std::string, Bytes> files;  // bundle file -> enciphered bytes
    for (const auto& [key, bundle] : bundles) files[bundle.file] = Encipher(bundle.writer.Bytes(), keys.contentKey);
    files[kPlatform] = Encipher(
        platform::engine::BundleWriter(kPlatform).AddManifest("AssetBundleManifest", lists).Bytes(), keys.contentKey);

    std::string list;
    std::set<std::string> keep = {"main.md5"};
    for (const auto& [file, bytes] : files) {
        Report::Bundle entry{.file = file, .md5 = Md5(bytes), .size = bytes.size()};
        entry.written = write(platformDir / file, bytes);
        list += file + "," + entry.md5 + "," + std::to_string(entry.size) + "\n";
        keep.insert(file);
        report.bundles.push_back(entry);
    }
    write(platformDir / "main.md5", BytesOf(list));
    RemoveStale(platformDir, keep, report, out);

    // The sub-version file: its sub-version is named after its content, so a change reaches every
    // client and an unchanged file is never fetched again.
    std::error_code error;
    if (!fs::is_regular_file(game / "subver.json", error)) throw PublishError("no subver.json in " + game.string());
    const std::string subverText = Replace(TextOf(Read(game / "subver.json")), kServerUrlToken, url);
    if (!JsonTree::JsonParser::Parse(subverText, JsonTree::TextPrivacy::Plain, false).IsObject())
        throw PublishError("subver.json is not a JSON object");
    const std::string subver = "s" + Lower(Md5(BytesOf(subverText))).substr(0, 8);
    const std::string subverFile = Lower(definition.prefix) + (keys.seedKey.empty() ? "dev.cfg" : ".cfg");
    const Bytes subverBytes = Encipher(BytesOf(subverText), keys.seedKey);
    write(cfg / "subver" / definition.abFolder / subverFile, subverBytes);
    write(cfg / "subver" / "default" / subverFile, subverBytes);

    // The seed, the folder file and the hot-update configs.
    const std::string seed = "{\"downloadAB\":" + Quoted(url + "/ab") +
                             ",\"downloadABFolder\":" + Quoted(url + "/cfg") + ",\"subver\":" + Quoted(subver) +
                             ",\"versionCode\":" + Quoted(definition.versionCode) +
                             ",\"ab_andr\":" + (definition.abUpdate ? "1" : "0") +
                             ",\"downloadAddress\":" + Quoted(definition.downloadAddress) + "}";
    write(server / "seed" / version / definition.seedName, Encipher(BytesOf(seed), keys.seedKey));
    write(cfg / ("ab_folder." + definition.prefix + ".txt"), BytesOf(definition.abFolder + "\n"));
    write(cfg / definition.abFolder / kPlatform / "hotfix_configures" / definition.prefix / "game_configs.cfg",
          Encipher(BytesOf(ConfigsJson(game, url)), keys.contentKey));

    // The game's own static files, served beside the content.
    if (fs::is_directory(game / "www", error)) {
        for (const fs::path& file : FilesBelow(game / "www")) {
            const std::string relative = Relative(file, game / "www");
            const std::string first = relative.substr(0, relative.find('/'));
            if (first == "seed" || first == "ab" || first == "cfg")
                throw PublishError("www/" + relative + " would overwrite the content's own files");
            write(server / relative, Read(file));
        }
    }

    // The app's built-in resources (the splash among them), copied as they are.
    std::set<std::string> resourcesKeep;
    if (fs::is_directory(game / "resources", error))
        for (const fs::path& file : FilesBelow(game / "resources")) {
            const std::string relative = Relative(file, game / "resources");
            write(out / "resources" / relative, Read(file));
            resourcesKeep.insert(relative);
        }
    RemoveStale(out / "resources", resourcesKeep, report, out);

    // The packaged content: the archive of the packaged bundles with their list, its key (the
    // archive's MD5, so a changed package is unpacked again), the sub-version file and the packs.
    const fs::path packaged = out / "packaged";
    std::vector<platform::archive::ZipWriter::Entry> archived;
    std::string packagedList;
    for (const std::string& path : definition.packagedBundles) {
        auto found = bundles.find(Lower(path));
        if (found == bundles.end()) throw PublishError("game.ini: packaged_bundles names no bundle: " + path);
        const Bytes& bytes = files[found->second.file];
        archived.push_back({.name = found->second.file, .data = bytes});
        packagedList += found->second.file + "," + Md5(bytes) + "," + std::to_string(bytes.size()) + "\n";
    }
    archived.push_back({.name = "main.md5", .data = BytesOf(packagedList)});
    const Bytes archive = platform::archive::ZipWriter::Write(archived);
    write(packaged / "resources.zip", archive);
    write(packaged / "resources.cfg", BytesOf(Md5(archive)));
    write(packaged / subverFile, subverBytes);
    std::set<std::string> packagedKeep = {"resources.zip", "resources.cfg", subverFile};
    if (fs::is_directory(game / "packs", error)) {
        std::string qp;
        std::vector<fs::path> packs;
        for (const auto& entry : fs::directory_iterator(game / "packs"))
            if (entry.is_directory()) packs.push_back(entry.path());
        std::sort(packs.begin(), packs.end());
        for (const fs::path& pack : packs) {
            if (!IsPlainName(pack.filename().string()))
                throw PublishError("pack folder names must be letters, digits, '_', '-' or '.': " + pack.string());
            std::vector<platform::archive::ZipWriter::Entry> entries;
            for (const fs::path& file : FilesBelow(pack))
                entries.push_back({.name = Relative(file, pack), .data = Read(file)});
            const Bytes zip = platform::archive::ZipWriter::Write(entries);
            const std::string name = pack.filename().string() + ".zip";
            write(packaged / name, zip);
            qp += name + "," + Md5(zip) + "\n";
            packagedKeep.insert(name);
        }
        write(packaged / "qp.md5", BytesOf(qp));
        packagedKeep.insert("qp.md5");
    }
    RemoveStale(packaged, packagedKeep, report, out);

    // The build values: written beside, then kept only when they differ from the last ones.
    const fs::path values = out / "build_values.ini";
    const fs::path fresh = out / "cache" / "build_values.ini";
    if (!GAME::AutoScripts::WriteFile(fresh.string(),
                                      {.contentKey = keys.contentKey,
                                       .mask = keys.assemblyMask,
                                       .googleClientId = keys.googleClientId,
                                       .lineChannelId = keys.lineChannelId,
                                       .configurationJson = ConfigurationJson(definition, url, keys),
                                       .testMode = definition.testMode},
                                      keys.blobKey))
        throw PublishError("cannot write " + fresh.string());
    write(values, Read(fresh));
    fs::remove(fresh, error);
    return report;
}

Options OptionsFrom(const std::vector<std::string>& r_arguments, Compiler r_defaults) {
    platform::device::Settings settings;
    std::vector<std::pair<std::string, std::string>> given;
    for (const std::string& argument : r_arguments) {
        if (argument.rfind("--", 0) != 0) throw PublishError("unknown argument: " + argument);
        const auto equals = argument.find('=');
        std::string key = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        std::replace(key.begin(), key.end(), '-', '_');
        given.emplace_back(key, equals == std::string::npos ? "true" : argument.substr(equals + 1));
    }
    for (const auto& [key, value] : given)
        if (key == "keys" && !settings.MergeFile(value)) throw PublishError("cannot read the keys file " + value);
    for (const auto& [key, value] : given) settings.Set(key, value);

    Options options;
    options.gameDir = settings.Get("game");
    options.outDir = settings.Get("out");
    options.serverUrl = settings.Get("server_url");
    if (options.gameDir.empty() || options.outDir.empty() || options.serverUrl.empty())
        throw PublishError("--game, --out and --server_url are required");
    options.keys.contentKey = settings.Get("content_key");
    options.keys.seedKey = settings.Get("seed_key");
    options.keys.blobKey = settings.Get("secret_blob_key");
    options.keys.googleClientId = settings.Get("google_client_id");
    options.keys.lineChannelId = settings.Get("line_channel_id");
    const int mask = settings.GetInt("assembly_mask", 0);
    if (mask < 0 || mask > 255 ||
        (settings.Find("assembly_mask") && std::to_string(mask) != settings.Get("assembly_mask")))
        throw PublishError("assembly_mask must be a whole number from 0 to 255");
    options.keys.assemblyMask = static_cast<std::uint8_t>(mask);
    options.compiler = std::move(r_defaults);
    options.compiler.mcs = settings.Get("mcs", options.compiler.mcs);
    options.compiler.mono = settings.Get("mono", options.compiler.mono);
    options.compiler.hostSurface = settings.Get("host_surface", options.compiler.hostSurface);
    options.compiler.pdbWriter = settings.Get("pdb_writer", options.compiler.pdbWriter);
    return options;
}

}  // namespace publish
