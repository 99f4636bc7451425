#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace publish {

// A game folder, an output folder or a key that can't be used; the message says which and why,
// and never holds a key's value.
class PublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The build's secrets. They come from the tool's settings (a keys file and arguments), never from
// the game folder, and are never printed.
struct Keys {
    std::string contentKey;  // bundles, configs and the build values' blobs are enciphered with it
    std::string seedKey;     // the seed and the sub-version file
    std::string blobKey;     // 8 ASCII letters: the content key's own blob in the build values
    std::uint8_t assemblyMask = 0;
    std::string googleClientId;
    std::string lineChannelId;
};

// What the update assembly is built with: mcs against the host surface, then the portable-pdb
// rewriter on Mono for its symbols.
struct Compiler {
    std::string mcs = "mcs";
    std::string mono = "mono";
    std::string hostSurface;  // HostSurface.dll
    std::string pdbWriter;    // PortablePdbWriter.exe
};

struct Options {
    std::string gameDir;
    std::string outDir;
    std::string serverUrl;  // where the server tree will be served, e.g. http://127.0.0.1:8080
    Keys keys;
    Compiler compiler;
};

// What one publish did, for the tool's report and for tests.
struct Report {
    struct Bundle {
        std::string file;  // relative path below the platform folder, e.g. ui/main_ab
        std::string md5;
        std::uint64_t size = 0;
        bool written = false;  // false: the file on the server already held these bytes
    };
    std::vector<Bundle> bundles;       // in the bundle list's order, the manifest bundle included
    std::vector<std::string> written;  // every file written, relative to the output folder
    bool assemblyCompiled = false;     // false: the sources were unchanged and the last build reused
};

// Writes the server tree, the packaged content and the build-values file of a game folder into
// r_options.outDir (layout in docs/content.md):
//   server/     the files the game's server serves (seed, folder file, sub-version files, bundle
//               list, bundles and their manifest, hot-update configs, the game's own static files)
//   packaged/   the app's packaged content (resources.cfg and resources.zip with its bundle list,
//               the sub-version file, content packs and their list qp.md5)
//   resources/  the app's built-in resources (a copy of the game folder's resources/)
//   build_values.ini
// A file whose bytes would not change is left as it is, so publishing again after a change
// rewrites only what changed and unchanged bundles keep their bytes and MD5s. Bundle files no
// longer published are removed from the server tree. Throws PublishError.
Report Publish(const Options& r_options);

// The tool's options from "--key=value" arguments (a "-" in a key reads as "_"), over the keys file
// that "--keys=FILE" names ("key = value" lines, '#' starts a comment): game, out, server_url,
// content_key, seed_key, secret_blob_key, assembly_mask, google_client_id, line_channel_id, and
// mcs, mono, host_surface, pdb_writer over r_defaults. Throws PublishError.
Options OptionsFrom(const std::vector<std::string>& r_arguments, Compiler r_defaults);

}  // namespace publish
