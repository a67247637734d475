// The typed registry: an in-memory tree of keys and values per store, the
// text file that holds the file store, and TRegistry on top of them.
#include "platform/rtl/registry.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace rtl {
namespace detail {

namespace {

// Roots of the store; HKEY_LOCAL_MACHINE shares the HKEY_CURRENT_USER tree.
constexpr int RootCount = 5;
// The order here is the order of the slots in FRoots and of RootIndex, and these are the section
// header names Save writes and ParseSection matches case-insensitively; HKEY_LOCAL_MACHINE has no
// entry of its own.
constexpr std::array<const char *, RootCount> RootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_USERS", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

// Maps a root handle to its slot in FRoots. HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE both give 1,
// so a value written under one is read under the other and saved under the HKEY_CURRENT_USER
// header. Any other handle gives -1, which ResolveKey turns into a failure.
int RootIndex(HKEY key)
{
    switch (key) {
    case HKEY_CLASSES_ROOT:
        return 0;
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
        return 1;
    case HKEY_USERS:
        return 2;
    case HKEY_CURRENT_CONFIG:
        return 3;
    case HKEY_DYN_DATA:
        return 4;
    default:
        return -1;
    }
}

// Lower case of a Windows-1252 byte, for case-insensitive names.
unsigned char FoldByte(unsigned char c)
{
    // ASCII capitals move up by 32, so 'Q' (0x51) becomes 'q' (0x71).
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // The same offset of 32 applies in this upper range, except that 0xD7 is left as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    // These three bytes move up by 0x10 and 0x9F maps to 0xFF. Every other byte is returned
    // unchanged, so folding never changes a string's length.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F)
        return 0xFF;
    return c;
}

// Gives the map key for keys and values alike. Two names that fold to the same string are one
// entry, and the entry keeps the spelling it was first stored with.
std::string Fold(const std::string &s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return out;
}

bool SameText(const std::string &a, const std::string &b)
{
    return Fold(a) == Fold(b);
}

} // namespace

// Data holds raw bytes. Strings carry no terminator, integers are four bytes with the low byte
// first, and WriteFloat stores eight bytes as rdBinary.
struct RegValue {
    std::string Name;
    TRegDataType Type = rdUnknown;
    std::vector<std::uint8_t> Data;
};

// Keys nest at most this deep, as on Windows. The tree is freed and written
// recursively, so a damaged file with a key nested thousands of levels deep
// must not get into it.
constexpr size_t MaxKeyDepth = 512;

// Both maps are keyed by folded name, so saving and GetKeyNames/GetValueNames list entries in
// folded-name order, not in the order they were added. Children are owned through unique_ptr, so
// erasing a key frees its whole subtree.
struct RegNode {
    std::string Name;
    std::map<std::string, std::unique_ptr<RegNode>> Keys; // by folded name
    std::map<std::string, RegValue> Values;               // by folded name
};

namespace {

// ---- The file format ------------------------------------------------------

const char HexDigits[] = "0123456789abcdef";

// Reads two hex digits at pos. For example "3f" at 0 gives 63. It fails when fewer than two
// characters remain or when either digit is invalid.
bool HexByte(const std::string &s, size_t pos, std::uint8_t &out)
{
    if (pos + 2 > s.size())
        return false;
    int hi = HexDigitValue(s[pos]), lo = HexDigitValue(s[pos + 1]);
    if (hi < 0 || lo < 0)
        return false;
    out = static_cast<std::uint8_t>(hi * 16 + lo);
    return true;
}

// A key name inside a section header: '%' followed by two hex digits for
// control bytes, bytes from 0x7F up, '%', '[' and ']'.
std::string EncodeKeyName(const std::string &name)
{
    std::string out;
    for (unsigned char c : name) {
        // A ']' (0x5D) becomes "%5d", so a header like "[...\a%5db]" still ends at its last ']'.
        if (c < 0x20 || c >= 0x7F || c == '%' || c == '[' || c == ']') {
            out += '%';
            out += HexDigits[c >> 4];
            out += HexDigits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes EncodeKeyName. A '%' must be followed by two hex digits, and any byte may be written that
// way, even one that needs no escape. An empty result also fails, which rejects a header with an
// empty part between two backslashes.
bool DecodeKeyName(const std::string &text, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            std::uint8_t b;
            if (!HexByte(text, i + 1, b))
                return false;
            out += static_cast<char>(b);
            // This skips the two digits; the loop's ++i then steps past the second one.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return !out.empty();
}

// A quoted text: printable ASCII as is, \\ \" \r \n \t, any other byte \xHH.
std::string QuoteText(const std::string &s)
{
    // For example, a tab becomes \t and the byte 0xE9 becomes \xe9, with lower-case digits. The
    // result therefore never holds a raw quote or line end, which keeps one value to a line.
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += HexDigits[c >> 4];
                out += HexDigits[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

// Reads a quoted text starting at pos (the opening quote); pos ends after
// the closing quote. False on a missing quote or a bad escape.
bool UnquoteText(const std::string &line, size_t &pos, std::string &out)
{
    // On failure pos is left where it was. On success whatever follows the closing quote is left
    // for the caller to check.
    out.clear();
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (size_t i = pos + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            pos = i + 1;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character of the line is a bad escape.
        if (++i >= line.size())
            return false;
        switch (line[i]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            std::uint8_t b;
            if (!HexByte(line, i + 1, b))
                return false;
            out += static_cast<char>(b);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    // The line ended before the closing quote.
    return false;
}

std::string FormatValue(const RegValue &v)
{
    // Each line has the form "name"=type:data.
    std::string line = QuoteText(v.Name) + "=";
    switch (v.Type) {
    case rdString:
    case rdExpandString:
        line += v.Type == rdString ? "sz:" : "expand:";
        line += QuoteText(std::string(v.Data.begin(), v.Data.end()));
        break;
    case rdInteger: {
        std::uint32_t n = 0;
        // This builds the number from Data[3] down to Data[0]. Bytes {01,02} give 0x00000201,
        // written as dword:00000201. Missing bytes count as 0 and bytes past the fourth are
        // dropped.
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | (i < static_cast<int>(v.Data.size()) ? v.Data[i] : 0);
        line += Format("dword:%08x", n);
        break;
    }
    default:
        // Any type that is not a string or integer is written as hex, so it reads back as
        // rdBinary. For example {0x0a,0xff} gives "hex:0a,ff" and no data gives "hex:".
        line += "hex:";
        for (size_t i = 0; i < v.Data.size(); ++i) {
            if (i)
                line += ',';
            line += HexDigits[v.Data[i] >> 4];
            line += HexDigits[v.Data[i] & 15];
        }
    }
    return line;
}

// One value line; false when any part of it is malformed.
bool ParseValue(const std::string &line, RegValue &v)
{
    size_t pos = 0;
    if (!UnquoteText(line, pos, v.Name) || pos >= line.size() || line[pos] != '=')
        return false;
    // The first colon after '=' ends the type, so colons inside the data do no harm.
    size_t colon = line.find(':', pos + 1);
    if (colon == std::string::npos)
        return false;
    std::string type = line.substr(pos + 1, colon - pos - 1);
    std::string data = line.substr(colon + 1);
    v.Data.clear();
    if (type == "sz" || type == "expand") {
        v.Type = type == "sz" ? rdString : rdExpandString;
        size_t p = 0;
        std::string text;
        // Nothing may follow the closing quote of the data.
        if (!UnquoteText(data, p, text) || p != data.size())
            return false;
        v.Data.assign(text.begin(), text.end());
        return true;
    }
    if (type == "dword") {
        v.Type = rdInteger;
        // Exactly eight digits are required. They are stored low byte first, mirroring
        // FormatValue: "00000201" gives {01,02,00,00}.
        if (data.size() != 8)
            return false;
        std::uint32_t n = 0;
        for (char c : data) {
            int h = HexDigitValue(c);
            if (h < 0)
                return false;
            n = (n << 4) | static_cast<std::uint32_t>(h);
        }
        for (int i = 0; i < 4; ++i)
            v.Data.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        return true;
    }
    if (type == "hex") {
        v.Type = rdBinary;
        // Each byte takes "hh," and the last takes just "hh". For "0a,ff" (size 5), p=0 reads 0a
        // and checks data[2]; p=3 reads ff and has no comma to check.
        for (size_t p = 0; p < data.size(); p += 3) {
            std::uint8_t b;
            if (!HexByte(data, p, b) || (p + 2 < data.size() && data[p + 2] != ','))
                return false;
            v.Data.push_back(b);
        }
        // This rejects a trailing comma: "0a," has size 3, and 3 % 3 is 0, so it fails.
        return data.empty() || data.size() % 3 == 2;
    }
    return false;
}

// A root's header is written only when the root holds values. Every nested key gets a header even
// when it has none, so empty keys survive a save and reload, since ParseSection creates the path.
// The recursion depth is bounded by MaxKeyDepth.
void WriteNode(std::string &out, const std::string &header, const RegNode &node, bool isRoot)
{
    if (!isRoot || !node.Values.empty()) {
        out += "\n[" + header + "]\n";
        for (const auto &[folded, v] : node.Values)
            out += FormatValue(v) + "\n";
    }
    for (const auto &[folded, child] : node.Keys)
        WriteNode(out, header + "\\" + EncodeKeyName(child->Name), *child, false);
}

// Refresh compares a fresh stamp with the stored one to tell whether someone else changed the
// file. The same device, inode, size and nanosecond mtime count as unchanged. A missing file gives
// the default stamp.
struct FileStamp {
    bool Exists = false;
    dev_t Dev = 0;
    ino_t Ino = 0;
    off_t Size = 0;
    long long MTimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp StampOf(const std::string &fileName)
{
    FileStamp s;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0) {
        s.Exists = true;
        s.Dev = st.st_dev;
        s.Ino = st.st_ino;
        s.Size = st.st_size;
        s.MTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

} // namespace

// ---- The store ------------------------------------------------------------

// The keys and values of all roots, with the changes not yet written to the
// file kept as a journal, so that a file changed by someone else can be read
// again and the pending changes applied on top of it.
class RegistryStore {
public:
    // An empty file name makes a memory store, which never touches a file.
    explicit RegistryStore(std::string fileName) : FFileName(std::move(fileName)) {}

    bool IsMemory() const { return FFileName.empty(); }

    // Only the tree and the journal are reset; FStamp and FLoaded keep their values.
    void Clear()
    {
        for (auto &r : FRoots)
            r = RegNode{};
        FJournal.clear();
    }

    // Reads the file again when it changed since it was last read or written.
    void Refresh()
    {
        if (IsMemory())
            return;
        FileStamp stamp = StampOf(FFileName);
        // FLoaded forces the first read even though a missing file's stamp equals the default
        // FStamp.
        if (FLoaded && stamp == FStamp)
            return;
        Reload(stamp);
    }

    // False, with the file and the reason in error, when the file could not
    // be written.
    bool Save(std::string *error = nullptr)
    {
        // With nothing pending the file is not touched, so code that only reads never writes.
        if (FJournal.empty())
            return true;
        // A memory store has nothing to write, so dropping the journal commits the changes.
        if (IsMemory()) {
            FJournal.clear();
            return true;
        }
        // This re-reads any newer file first, so what is written is the other writer's latest
        // content with this store's journal replayed on top.
        Refresh();
        if (FUnreadable) { // never replace a file that could not be read
            if (error)
                *error = FTooLarge ? Format("File \"%s\" is larger than any settings file is; it "
                                            "is kept as it is.",
                                            FFileName.c_str())
                                   : Format("Cannot read file \"%s\"; it is kept as it is.",
                                            FFileName.c_str());
            return false;
        }
        // Parse skips this comment line when reading the file back.
        std::string text = "; Nivora registry\n";
        for (int r = 0; r < RootCount; ++r)
            WriteNode(text, RootNames[r], FRoots[r], true);
        std::error_code ec;
        // The error code is not checked; only the result of the write decides what Save returns.
        std::filesystem::create_directories(std::filesystem::path(FFileName).parent_path(), ec);
        if (!TryWriteFileAtomically(FFileName, text.data(), text.size(), error))
            return false;
        // The stamp is taken after the write, so the next Refresh does not re-read this store's
        // own file.
        FStamp = StampOf(FFileName);
        // The journal is cleared only on success. After a failed write the changes stay pending
        // and a later Save tries again.
        FJournal.clear();
        return true;
    }

    bool Dirty() const { return !FJournal.empty(); }

    // Drops the last change and rebuilds the tree without it.
    void UndoLast()
    {
        if (FJournal.empty())
            return;
        FJournal.pop_back();
        if (IsMemory()) {
            // The journal is moved out because Clear empties it, and Apply replays it without
            // recording anything.
            auto journal = std::move(FJournal);
            Clear();
            for (auto &op : journal)
                Apply(op);
            FJournal = std::move(journal);
        } else {
            Reload(StampOf(FFileName));
        }
    }

    // Each step is looked up by folded name. An empty path gives the root node itself. The result
    // is null as soon as any step is missing.
    RegNode *Find(int root, const std::vector<std::string> &path)
    {
        RegNode *node = &FRoots[root];
        for (const auto &name : path) {
            auto it = node->Keys.find(Fold(name));
            if (it == node->Keys.end())
                return nullptr;
            node = it->second.get();
        }
        return node;
    }

    RegNode *CreateKey(int root, const std::vector<std::string> &path)
    {
        // An existing key is returned without recording anything, so opening an existing key never
        // leaves the store dirty.
        if (RegNode *node = Find(root, path))
            return node;
        // A path deeper than MaxKeyDepth is refused with null. This keeps the recursive WriteNode
        // and the freeing of the tree bounded.
        if (path.size() > MaxKeyDepth)
            return nullptr;
        Record({OpKind::CreateKey, root, path, {}});
        return Find(root, path);
    }

    bool DeleteKey(int root, const std::vector<std::string> &path)
    {
        // An empty path names a root, and a root cannot be deleted.
        if (path.empty() || !Find(root, path))
            return false;
        Record({OpKind::DeleteKey, root, path, {}});
        return true;
    }

    bool SetValue(int root, const std::vector<std::string> &path, RegValue value)
    {
        if (!Find(root, path))
            return false;
        Record({OpKind::SetValue, root, path, std::move(value)});
        return true;
    }

    bool DeleteValue(int root, const std::vector<std::string> &path, const std::string &name)
    {
        RegNode *node = Find(root, path);
        if (!node || !node->Values.count(Fold(name)))
            return false;
        // Only the name is needed to delete; Type and Data keep their defaults.
        RegValue v;
        v.Name = name;
        Record({OpKind::DeleteValue, root, path, std::move(v)});
        return true;
    }

private:
    enum class OpKind { SetValue, DeleteValue, CreateKey, DeleteKey };
    struct Op {
        OpKind Kind;
        int Root;
        std::vector<std::string> Path;
        RegValue Value;
    };

    // The change is applied before it is appended, so the tree always equals the file's contents
    // with the whole journal replayed.
    void Record(Op op)
    {
        Apply(op);
        FJournal.push_back(std::move(op));
    }

    // Ops are replayed on a freshly read tree, where the file may have changed. CreateKey
    // therefore builds any missing intermediate keys. DeleteKey and the value ops do nothing when
    // their key is gone.
    void Apply(const Op &op)
    {
        if (op.Kind == OpKind::CreateKey) {
            RegNode *node = &FRoots[op.Root];
            for (const auto &name : op.Path) {
                auto &slot = node->Keys[Fold(name)];
                if (!slot) {
                    slot = std::make_unique<RegNode>();
                    slot->Name = name;
                }
                node = slot.get();
            }
            return;
        }
        if (op.Kind == OpKind::DeleteKey) {
            // op.Path is never empty here, because DeleteKey refuses an empty path before
            // recording.
            std::vector<std::string> parent(op.Path.begin(), op.Path.end() - 1);
            if (RegNode *node = Find(op.Root, parent))
                node->Keys.erase(Fold(op.Path.back()));
            return;
        }
        RegNode *node = Find(op.Root, op.Path);
        if (!node)
            return;
        std::string key = Fold(op.Value.Name);
        if (op.Kind == OpKind::DeleteValue) {
            node->Values.erase(key);
        } else {
            auto it = node->Values.find(key);
            if (it == node->Values.end()) {
                node->Values.emplace(key, op.Value);
            } else {
                // The stored spelling of the name stays.
                it->second.Type = op.Value.Type;
                it->second.Data = op.Value.Data;
            }
        }
    }

    // The tree is rebuilt from the file and then from the journal, so pending changes win over
    // what the file holds. A missing file gives an empty tree that Save may create. A file that
    // cannot be read, or is too large, sets FUnreadable, and Save then refuses to replace it.
    void Reload(const FileStamp &stamp)
    {
        for (auto &r : FRoots)
            r = RegNode{};
        FUnreadable = false;
        FTooLarge = false;
        if (stamp.Exists) {
            // A file beyond the limit is not read at all: it would cost seconds.
            std::vector<std::uint8_t> bytes;
            const TFileRead read = ReadFileBytes(FFileName, MaxRegistryFileBytes, bytes);
            if (read == TFileRead::Read)
                Parse(std::string(bytes.begin(), bytes.end()));
            else
                FUnreadable = true;
            FTooLarge = read == TFileRead::TooLarge;
        }
        for (const auto &op : FJournal)
            Apply(op);
        // The stamp was taken before the read. If the file changes between the stat and the read,
        // the next Refresh sees a different stamp and reads it again.
        FStamp = stamp;
        FLoaded = true;
    }

    // Reads what is valid: a malformed line is skipped, a malformed section
    // header drops the values below it up to the next header, and a last
    // line without its line end (a cut-off file) is ignored.
    void Parse(const std::string &text)
    {
        // current stays null until a valid header appears, so values above the first header are
        // dropped.
        RegNode *current = nullptr;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                break;
            std::string line = text.substr(start, end - start);
            start = end + 1;
            // CRLF line ends are accepted.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == ';' || line[0] == '#')
                continue;
            if (line[0] == '[') {
                current = ParseSection(line);
            } else if (line[0] == '"' && current) {
                RegValue v;
                // A name repeated within a section keeps its last value and spelling. A section
                // header that appears twice adds to the same node.
                if (ParseValue(line, v)) {
                    std::string key = Fold(v.Name);
                    current->Values.insert_or_assign(key, std::move(v));
                }
            }
        }
    }

    // For example "[HKEY_CURRENT_USER\Software\a%5db]" splits into {HKEY_CURRENT_USER, Software,
    // a%5db} and gives key Software\a]b under slot 1. "[]" and shorter lines fail.
    RegNode *ParseSection(const std::string &line)
    {
        if (line.size() < 3 || line.back() != ']')
            return nullptr;
        std::string inner = line.substr(1, line.size() - 2);
        std::vector<std::string> parts;
        size_t p = 0;
        while (true) {
            size_t q = inner.find('\\', p);
            // With no further backslash, substr with npos takes the rest of the text.
            parts.push_back(inner.substr(p, q == std::string::npos ? q : q - p));
            if (q == std::string::npos)
                break;
            p = q + 1;
        }
        int root = -1;
        for (int r = 0; r < RootCount; ++r)
            if (SameText(parts[0], RootNames[r]))
                root = r;
        // HKEY_LOCAL_MACHINE is read into the shared slot 1, like HKEY_CURRENT_USER.
        if (SameText(parts[0], "HKEY_LOCAL_MACHINE"))
            root = 1;
        // The depth is checked before anything is built, so a damaged file cannot nest the tree
        // past MaxKeyDepth.
        if (root < 0 || parts.size() - 1 > MaxKeyDepth)
            return nullptr;
        RegNode *node = &FRoots[root];
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string name;
            // A bad part rejects the whole header, but the keys for the parts before it have
            // already been created.
            if (!DecodeKeyName(parts[i], name))
                return nullptr;
            auto &slot = node->Keys[Fold(name)];
            if (!slot) {
                slot = std::make_unique<RegNode>();
                slot->Name = name;
            }
            node = slot.get();
        }
        return node;
    }

    std::string FFileName;
    std::array<RegNode, RootCount> FRoots;
    // Changes made since the last successful Save, in order. Every Reload replays them.
    std::vector<Op> FJournal;
    FileStamp FStamp;
    bool FLoaded = false;
    bool FUnreadable = false;
    // FUnreadable blocks Save. FTooLarge only chooses the message Save gives.
    bool FTooLarge = false; // unreadable because larger than MaxRegistryFileBytes
};

} // namespace detail

// ---- Backend selection ----------------------------------------------------

namespace {

// This is read when a TRegistry is constructed. Changing it later does not move objects that
// already exist.
TRegistryBackend gBackend = TRegistryBackend::File;

std::shared_ptr<detail::RegistryStore> &MemoryStore()
{
    // There is one memory store for the process, shared by every TRegistry made while the Memory
    // backend is set.
    static auto store = std::make_shared<detail::RegistryStore>(std::string());
    return store;
}

std::shared_ptr<detail::RegistryStore> FileStore(const std::string &fileName)
{
    // There is one store per file name, never removed. All TRegistry objects on the same file
    // share its tree and its journal of pending changes.
    static std::map<std::string, std::shared_ptr<detail::RegistryStore>> stores;
    auto &slot = stores[fileName];
    if (!slot)
        slot = std::make_shared<detail::RegistryStore>(fileName);
    return slot;
}

[[noreturn]] void ReadError(const std::string &name)
{
    throw ERegistryError(Format("Invalid data type for '%s'", name.c_str()));
}

[[noreturn]] void WriteError(const std::string &name)
{
    throw ERegistryError(Format("Failed to set data for '%s'", name.c_str()));
}

// Empty parts are skipped: "\a\\b\" gives {a, b}, and an empty key gives no parts.
std::vector<std::string> SplitKey(const std::string &key)
{
    std::vector<std::string> parts;
    size_t p = 0;
    while (p <= key.size()) {
        size_t q = key.find('\\', p);
        if (q == std::string::npos)
            q = key.size();
        if (q > p)
            parts.push_back(key.substr(p, q - p));
        p = q + 1;
    }
    return parts;
}

} // namespace

void SetRegistryBackend(TRegistryBackend backend)
{
    gBackend = backend;
}

TRegistryBackend GetRegistryBackend()
{
    return gBackend;
}

void ClearMemoryRegistry()
{
    MemoryStore()->Clear();
}

std::string RegistryFileName()
{
    std::string base;
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise the base is
    // $HOME/.config, then the password entry's home followed by /.config, then ./.config.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char *home = std::getenv("HOME");
        if (home && *home) {
            base = home;
        } else if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
            base = pw->pw_dir;
        } else {
            base = ".";
        }
        base += "/.config";
    }
    return base + "/Nivora/registry";
}

// Only the file backend is affected, and only a regular file larger than MaxRegistryFileBytes.
// Such a file would make Save refuse forever, so it is renamed out of the way.
TRegistrySetAside SetAsideOversizedRegistry()
{
    TRegistrySetAside result;
    if (gBackend != TRegistryBackend::File)
        return result;
    const std::string name = RegistryFileName();
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) <= MaxRegistryFileBytes)
        return result;
    result.Oversized = true;
    result.FileName = name;
    // A free name, so that nothing set aside before is replaced.
    std::string aside = name + ".too-large";
    // The names tried are ".too-large", then ".too-large-2" up to ".too-large-1000". The call
    // gives up only when all of them exist.
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n) {
        if (n > 1000) {
            result.Error = Format("No free name beside \"%s\".", name.c_str());
            return result;
        }
        aside = name + ".too-large-" + std::to_string(n);
    }
    if (::rename(name.c_str(), aside.c_str()) != 0) {
        result.Error = Format("Cannot rename file \"%s\". %s", name.c_str(), std::strerror(errno));
        return result;
    }
    result.AsideName = aside;
    return result;
}

// The memory store is cleared before the switch on entry and after the restore on exit. Each scope
// therefore starts empty and leaves nothing behind.
TRegistryBackendScope::TRegistryBackendScope(TRegistryBackend backend) : FPrevious(gBackend)
{
    ClearMemoryRegistry();
    gBackend = backend;
}

TRegistryBackendScope::~TRegistryBackendScope()
{
    gBackend = FPrevious;
    ClearMemoryRegistry();
}

// ---- TRegistry ------------------------------------------------------------

TRegistry::TRegistry()
    : FStore(gBackend == TRegistryBackend::Memory ? MemoryStore() : FileStore(RegistryFileName()))
{
}

TRegistry::~TRegistry()
{
    // CloseKey saves any pending changes. If it throws, those changes stay journaled in the shared
    // store.
    try {
        CloseKey();
    } catch (...) {
        // nothing may leave a destructor; pending changes stay in the store
    }
}

void TRegistry::SetRootKey(HKEY value)
{
    // Setting the same root keeps the open key. Any other root closes the key, saving first.
    if (value == FRootKey)
        return;
    FRootKey = value;
    CloseKey();
}

bool TRegistry::ResolveKey(const std::string &key, int &root, std::vector<std::string> &path,
                           bool &relative) const
{
    // A key starting with '\' is resolved from FRootKey. Any other key is resolved below the open
    // key when one is open: with Software open, "a\b" gives {Software, a, b}. The result is false
    // when FRootKey is not a known root.
    relative = key.empty() || key[0] != '\\';
    if (relative && FKeyOpen) {
        root = FRoot;
        path = FPath;
    } else {
        root = detail::RootIndex(FRootKey);
        path.clear();
    }
    if (root < 0)
        return false;
    for (auto &part : SplitKey(key))
        path.push_back(std::move(part));
    return true;
}

bool TRegistry::ChangeKey(const std::string &key, bool canCreate, bool readOnly)
{
    FStore->Refresh();
    int root;
    std::vector<std::string> path;
    bool relative;
    if (!ResolveKey(key, root, path, relative))
        return false;
    // The open key is replaced only once the target exists or has been created, so a failed open
    // leaves the previous key open.
    if (canCreate ? !FStore->CreateKey(root, path) : !FStore->Find(root, path))
        return false;
    CloseKey();
    FRoot = root;
    FPath = std::move(path);
    FKeyOpen = true;
    FReadOnly = readOnly;
    FCurrentPath.clear();
    for (const auto &part : FPath)
        FCurrentPath += (FCurrentPath.empty() ? "" : "\\") + part;
    // The Save result is ignored here. When the save fails, the created key stays pending in the
    // journal.
    if (!FLazyWrite)
        FStore->Save();
    return true;
}

bool TRegistry::OpenKey(const std::string &key, bool canCreate)
{
    return ChangeKey(key, canCreate, false);
}

bool TRegistry::OpenKeyReadOnly(const std::string &key)
{
    return ChangeKey(key, false, true);
}

void TRegistry::CloseKey()
{
    // The Save result is ignored; only Flush reports a failed write.
    FStore->Save();
    FKeyOpen = false;
    FReadOnly = false;
    FRoot = -1;
    FPath.clear();
    FCurrentPath.clear();
}

bool TRegistry::Flush(std::string *error)
{
    return FStore->Save(error);
}

bool TRegistry::CreateKey(const std::string &key)
{
    FStore->Refresh();
    int root;
    std::vector<std::string> path;
    bool relative;
    // Unlike DeleteKey, a failure throws here. The open key does not change.
    if (!ResolveKey(key, root, path, relative) || !FStore->CreateKey(root, path))
        throw ERegistryError(Format("Failed to create key %s", key.c_str()));
    if (!FLazyWrite)
        FStore->Save();
    return true;
}

bool TRegistry::DeleteKey(const std::string &key)
{
    FStore->Refresh();
    int root;
    std::vector<std::string> path;
    bool relative;
    // The result is false for a missing key or for a key that resolves to a root itself. Deleting
    // the open key leaves FKeyOpen set, but later Find calls on its path give null.
    if (!ResolveKey(key, root, path, relative) || !FStore->DeleteKey(root, path))
        return false;
    if (!FLazyWrite)
        FStore->Save();
    return true;
}

bool TRegistry::KeyExists(const std::string &key)
{
    FStore->Refresh();
    int root;
    std::vector<std::string> path;
    bool relative;
    return ResolveKey(key, root, path, relative) && FStore->Find(root, path) != nullptr;
}

bool TRegistry::HasSubKeys()
{
    return !GetKeyNames().empty();
}

std::vector<std::string> TRegistry::GetKeyNames()
{
    std::vector<std::string> names;
    if (!FKeyOpen)
        return names;
    FStore->Refresh();
    // Names come back as first spelled, in folded-name order. The result is empty when no key is
    // open.
    if (const detail::RegNode *node = FStore->Find(FRoot, FPath))
        for (const auto &[folded, child] : node->Keys)
            names.push_back(child->Name);
    return names;
}

std::vector<std::string> TRegistry::GetValueNames()
{
    std::vector<std::string> names;
    if (!FKeyOpen)
        return names;
    FStore->Refresh();
    if (const detail::RegNode *node = FStore->Find(FRoot, FPath))
        for (const auto &[folded, v] : node->Values)
            names.push_back(v.Name);
    return names;
}

bool TRegistry::CurrentValue(const std::string &name, TRegDataType &type,
                             std::vector<std::uint8_t> &data)
{
    if (!FKeyOpen)
        return false;
    // Every read refreshes first, so a change that another store has saved to the file is seen.
    FStore->Refresh();
    const detail::RegNode *node = FStore->Find(FRoot, FPath);
    if (!node)
        return false;
    auto it = node->Values.find(detail::Fold(name));
    if (it == node->Values.end())
        return false;
    type = it->second.Type;
    data = it->second.Data;
    return true;
}

bool TRegistry::ValueExists(const std::string &name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

bool TRegistry::DeleteValue(const std::string &name)
{
    if (!FKeyOpen || FReadOnly)
        return false;
    FStore->Refresh();
    if (!FStore->DeleteValue(FRoot, FPath, name))
        return false;
    if (!FLazyWrite)
        FStore->Save();
    return true;
}

bool TRegistry::GetDataInfo(const std::string &name, TRegDataInfo &info)
{
    std::vector<std::uint8_t> data;
    info = TRegDataInfo{};
    if (!CurrentValue(name, info.RegData, data)) {
        info = TRegDataInfo{};
        return false;
    }
    info.DataSize = static_cast<int>(data.size());
    if (info.RegData == rdString || info.RegData == rdExpandString)
        ++info.DataSize; // the terminating NUL, as the platform counts it
    return true;
}

TRegDataType TRegistry::GetDataType(const std::string &name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const std::string &name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

int TRegistry::ReadInteger(const std::string &name)
{
    TRegDataType type;
    std::vector<std::uint8_t> data;
    // The value must be exactly four bytes. {01,02,00,00} reads as 513 and FF FF FF FF reads as
    // -1.
    if (!CurrentValue(name, type, data) || type != rdInteger || data.size() != 4)
        ReadError(name);
    std::uint32_t n =
        data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    return static_cast<int>(n);
}

bool TRegistry::ReadBool(const std::string &name)
{
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const std::string &name)
{
    TRegDataType type;
    std::vector<std::uint8_t> data;
    // The value must be eight bytes of rdBinary, taken low byte first whatever the host's order,
    // as WriteFloat stores them.
    if (!CurrentValue(name, type, data) || type != rdBinary || data.size() != sizeof(double))
        ReadError(name);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | data[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string TRegistry::ReadString(const std::string &name)
{
    TRegDataType type;
    std::vector<std::uint8_t> data;
    // A missing value gives an empty string, whereas ReadInteger throws; a value of another type
    // throws.
    if (!CurrentValue(name, type, data))
        return std::string();
    if (type != rdString && type != rdExpandString)
        ReadError(name);
    return std::string(data.begin(), data.end());
}

int TRegistry::ReadBinaryData(const std::string &name, void *buffer, int bufSize)
{
    TRegDataType type;
    std::vector<std::uint8_t> data;
    if (!CurrentValue(name, type, data))
        return 0;
    // A missing value gives 0. Data longer than bufSize throws, and the buffer is written only
    // when there is data.
    if (type != rdBinary || static_cast<long long>(data.size()) > bufSize)
        ReadError(name);
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    return static_cast<int>(data.size());
}

std::vector<std::uint8_t> TRegistry::ReadBinaryData(const std::string &name)
{
    TRegDataType type;
    std::vector<std::uint8_t> data;
    if (!CurrentValue(name, type, data))
        return {};
    if (type != rdBinary)
        ReadError(name);
    return data;
}

void TRegistry::PutData(const std::string &name, TRegDataType type, std::vector<std::uint8_t> data)
{
    // This needs an open key that is not read-only.
    if (!FKeyOpen || FReadOnly)
        WriteError(name);
    FStore->Refresh();
    detail::RegValue v;
    v.Name = name;
    v.Type = type;
    v.Data = std::move(data);
    if (!FStore->SetValue(FRoot, FPath, std::move(v)))
        WriteError(name); // the key was deleted meanwhile
    // If the immediate save fails, the change is undone so the tree matches the file, and then the
    // call throws. With FLazyWrite the change stays pending until Flush or CloseKey.
    if (!FLazyWrite && !FStore->Save()) {
        FStore->UndoLast();
        WriteError(name);
    }
}

void TRegistry::WriteInteger(const std::string &name, int value)
{
    // The bytes are stored low byte first: -1 gives FF FF FF FF and 513 gives {01,02,00,00}.
    auto n = static_cast<std::uint32_t>(value);
    PutData(name, rdInteger,
            {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
             static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}

void TRegistry::WriteBool(const std::string &name, bool value)
{
    // true is stored as the integer 1, false as 0.
    WriteInteger(name, value);
}

void TRegistry::WriteFloat(const std::string &name, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<std::uint8_t> data(8);
    for (int i = 0; i < 8; ++i)
        data[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    PutData(name, rdBinary, std::move(data));
}

void TRegistry::WriteString(const std::string &name, const std::string &value)
{
    PutData(name, rdString, std::vector<std::uint8_t>(value.begin(), value.end()));
}

void TRegistry::WriteExpandString(const std::string &name, const std::string &value)
{
    PutData(name, rdExpandString, std::vector<std::uint8_t>(value.begin(), value.end()));
}

void TRegistry::WriteBinaryData(const std::string &name, const void *buffer, int bufSize)
{
    // A negative size, or data with a null buffer, throws before anything is recorded. A size of
    // zero with a null buffer stores an empty binary value.
    if (bufSize < 0 || (bufSize > 0 && !buffer))
        WriteError(name);
    const auto *p = static_cast<const std::uint8_t *>(buffer);
    PutData(name, rdBinary, std::vector<std::uint8_t>(p, p + bufSize));
}

} // namespace rtl
