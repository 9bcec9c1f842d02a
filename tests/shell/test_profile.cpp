// The profile file rules and the open-request rules: plain C++, no display, no bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "open_request.h"
#include "profile.h"

namespace {

// A fresh folder for one test, removed with all it holds when the object goes out of scope, which
// includes the early return of a failed ASSERT. Keep it as a plain local and do not copy it: each
// copy would remove the same folder.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array, not
        // a pointer to a literal.
        char pattern[] = "/tmp/vantorel-profile-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Binary mode keeps "\r\n" as written. An existing file is emptied first, and the temporary stream
// closes at the end of the statement, so the content is in place before the caller goes on.
void put_file(const std::string &path, const std::string &content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Reads the raw bytes, so line endings and blanks take part in the comparisons. A file that cannot
// be opened gives an empty string, not an error.
std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- reading -----------------------------------------------------------------------------------

TEST(ProfileRead, FindsValuesByTheRules) {
    // One file serves all the cases, so the order of its lines matters: Dup must stand before dup,
    // and the second [Config] must follow another section for Late to show that the search ends
    // with the first section of that name.
    const std::string file_content =
        "; written by hand\n"
        "top=outside any section\n"
        "[Config]\n"
        "Interlaced=1\n"
        "Empty=\n"
        "  Spaced Key  =  value with blanks  \n"
        "NoEquals\n"
        ";Commented=9\n"
        "Dup=first\n"
        "dup=second\n"
        "[info]\n"
        "INSTANCES=41\n"
        "Windows=crlf\r\n"
        "[Config]\n"
        "Late=in a second Config section\n";
    // A want of "default" means "not found": it is the fallback passed to each read below, and no
    // line of the file has it as a value.
    struct Case {
        const char *name, *section, *key, *want;
    } cases[] = {
        {"plain key", "Config", "Interlaced", "1"},
        {"present but empty gives empty, not the default", "Config", "Empty", ""},
        {"blanks around the key name are not part of it; the value keeps its own", "Config", "Spaced Key",
         "  value with blanks  "},
        {"names match without regard to case", "CONFIG", "interlaced", "1"},
        {"section name case", "Info", "Instances", "41"},
        {"the first of two keys wins", "Config", "DUP", "first"},
        {"a comment line is not a key", "Config", ";Commented", "default"},
        {"a line without '=' is not a key", "Config", "NoEquals", "default"},
        {"keys before any section belong to none", "Config", "top", "default"},
        {"missing key", "Config", "Missing", "default"},
        {"missing section", "Navigation", "LastPos", "default"},
        {"a key in a repeated section is not found", "Config", "Late", "default"},
        {"a CR before the line end is not part of the value", "Info", "Windows", "crlf"},
    };
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    put_file(file, file_content);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_profile_string(file, c.section, c.key, "default"), c.want);
    }
    // A file that does not exist counts as one without the key: the caller gets the default.
    EXPECT_EQ(read_profile_string(folder.path() + "/missing.INI", "Config", "Interlaced", "default"), "default");
}

// The fallback 99 and the number 0 must stay distinct: 99 comes back for a missing key or a blank
// value, 0 for text that does not begin with a number. "0x10" gives 0 because its digits end at
// the x, just as "3 files" gives 3.
TEST(ProfileRead, IntegersAsTheWin32ReaderTakesThem) {
    struct Case {
        const char *name, *value;
        int32_t want;
    } cases[] = {
        {"decimal", "42", 42},
        {"negative", "-7", -7},
        {"plus sign", "+5", 5},
        {"leading blanks", "  12", 12},
        {"trailing text after the digits", "3 files", 3},
        {"no digits gives 0", "yes", 0},
        {"a sign alone gives 0", "-", 0},
        {"empty gives the default", "", 99},
        {"blanks only give the default", "   ", 99},
        {"beyond 32 bits clamps", "99999999999999999999", INT32_MAX},
        {"below 32 bits clamps", "-99999999999999999999", INT32_MIN},
        {"hexadecimal is not read", "0x10", 0},
    };
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass overwrites the file, so it holds the value of the current case and no other.
        put_file(file, std::string("[Info]\nValue=") + c.value + "\n");
        EXPECT_EQ(read_profile_int(file, "Info", "Value", 99), c.want);
    }
    // The file of the last case is still there, so section [Info] exists and just the key is
    // missing.
    EXPECT_EQ(read_profile_int(file, "Info", "Missing", 99), 99);
}

// ---- writing -----------------------------------------------------------------------------------

TEST(ProfileWrite, ValuesComeBackByteForByte) {
    // Characters that mean something at the start of a line or before the '=' must be plain text
    // after it. "key=value=more" shows that the first '=' on the line is the one that splits it.
    // Bytes that are not UTF-8 must pass through unchanged.
    const char *values[] = {
        "C:\\pics\\a.gif",
        "a, b, c",
        "\"quoted\"",
        "'single'",
        "x;y ; comment-like",
        "  blanks at both ends  ",
        "key=value=more",
        "[not a section]",
        "/home/user/caf\xc3\xa9 \xff\xfe.gif",
        "",
    };
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    for (const char *value : values) {
        SCOPED_TRACE(value);
        // The first pass also creates the file; the later ones replace the value of the same key.
        // ASSERT ends the test on a failed write, as reading back would then say nothing.
        ASSERT_EQ(write_profile_string(file, "Navigation", "LastPos", value), 0);
        EXPECT_EQ(read_profile_string(file, "Navigation", "LastPos", "default"), value);
    }
    // Ten writes must leave one section and one key line, holding the last value of the list.
    // Adding a value at the end of the list changes this text.
    EXPECT_EQ(file_text(file), "[Navigation]\nLastPos=\n");
}

TEST(ProfileWrite, KeepsEverythingElse) {
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    put_file(file,
             "; my settings\n"
             "[Config]\n"
             "interlaced = 0\n"
             "Other=keep me\n"
             "\n"
             "[Mine]\n"
             "Something=else\n");
    // The request is spelled CONFIG and Interlaced, the file has [Config] and interlaced; the
    // match ignores case and the file keeps its own spelling.
    ASSERT_EQ(write_profile_int(file, "CONFIG", "Interlaced", 1), 0);   // the value after '=' replaced; the rest kept
    ASSERT_EQ(write_profile_int(file, "Config", "Histograms", -3), 0);  // added at the end of its section
    ASSERT_EQ(write_profile_string(file, "Info", "FirstExecution", "Monday January 01, 2024"), 0);  // new section
    // "interlaced = 0" becomes "interlaced =1": the blank before '=' belongs to the kept part, the
    // one after it to the old value. Histograms goes in before the blank line that closes
    // [Config], and the new section is set apart by a blank line.
    EXPECT_EQ(file_text(file),
              "; my settings\n"
              "[Config]\n"
              "interlaced =1\n"
              "Other=keep me\n"
              "Histograms=-3\n"
              "\n"
              "[Mine]\n"
              "Something=else\n"
              "\n"
              "[Info]\n"
              "FirstExecution=Monday January 01, 2024\n");
    EXPECT_EQ(read_profile_int(file, "config", "histograms", 0), -3);
}

TEST(ProfileWrite, KeepsTheLineEndingOfTheFile) {
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    // The two writes below take different paths, one replacing a value and one adding a line, and
    // both must end their line with CR LF.
    put_file(file, "[Config]\r\nInterlaced=0\r\n");
    ASSERT_EQ(write_profile_int(file, "Config", "Interlaced", 1), 0);
    ASSERT_EQ(write_profile_int(file, "Config", "DeleteGIF", 1), 0);
    EXPECT_EQ(file_text(file), "[Config]\r\nInterlaced=1\r\nDeleteGIF=1\r\n");
}

TEST(ProfileWrite, RefusesWhatTheLineFormatCannotCarry) {
    TempFolder folder;
    std::string file = folder.path() + "/p.INI";
    // Starting from known content lets each case show that a refused write changes nothing.
    put_file(file, "[Navigation]\nLastPos=/old.gif\n");
    struct Case {
        const char *name;
        // These are std::string and not char pointers because one value holds a NUL; its explicit
        // length 4 counts '/', 'a', the NUL and 'b'. The key case matters because "Last=Pos=x"
        // would be read back as key Last with value "Pos=x".
        std::string section, key, value;
    } cases[] = {
        // A file name may hold a line break; written as it is, it would add keys of its own.
        {"line break in the value", "Navigation", "LastPos", "/a\n[Config]\nDeleteGIF=1"},
        {"carriage return in the value", "Navigation", "LastPos", "/a\r.gif"},
        {"NUL in the value", "Navigation", "LastPos", std::string("/a\0b", 4)},
        {"'=' in the key", "Navigation", "Last=Pos", "x"},
        {"']' in the section", "Nav]igation", "LastPos", "x"},
        {"empty key", "Navigation", "", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refusal is the return value 1. The file is compared after each case, so damage shows up
        // under the case that caused it.
        EXPECT_EQ(write_profile_string(file, c.section, c.key, c.value), 1);
        EXPECT_EQ(file_text(file), "[Navigation]\nLastPos=/old.gif\n");
    }
}

TEST(ProfileWrite, ReplacesTheFileWhole) {
    TempFolder folder;
    std::string real = folder.path() + "/real.INI";
    std::string link = folder.path() + "/p.INI";
    put_file(real, "[Info]\nInstances=1\n");
    // Set by chmod so that the umask has no say. The mode must survive the write, even though the
    // file is replaced.
    chmod(real.c_str(), 0640);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

    ASSERT_EQ(write_profile_int(link, "Info", "Instances", 2), 0);

    struct stat info;
    // lstat looks at the link itself, whereas the stat call below follows it to the target.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is kept and its target replaced";
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(file_text(real), "[Info]\nInstances=2\n");
    // The two entries are real.INI and its link p.INI. The -A option lists names that begin with a
    // dot too, so a hidden temporary file would make the count 3 and the command fail.
    EXPECT_EQ(std::system(("test $(ls -A '" + folder.path() + "' | wc -l) -eq 2").c_str()), 0)
        << "no temporary file is left behind";
}

TEST(ProfileWrite, CreatesTheFolderAndReportsFailure) {
    TempFolder folder;
    // Two levels, new and new/config, are missing, so making just the last folder would not be
    // enough.
    std::string file = folder.path() + "/new/config/p.INI";
    ASSERT_EQ(write_profile_int(file, "Info", "Instances", 1), 0);
    EXPECT_EQ(read_profile_int(file, "Info", "Instances", 0), 1);

    // A regular file stands where the path needs a folder, so the folder cannot be made and the
    // write must report 1.
    put_file(folder.path() + "/plain", "");
    EXPECT_EQ(write_profile_int(folder.path() + "/plain/p.INI", "Info", "Instances", 1), 1)
        << "a file where the folder should be";
}

TEST(ProfilePath, FollowsXdgConfigHome) {
    const char *saved_config = std::getenv("XDG_CONFIG_HOME");
    const char *saved_home = std::getenv("HOME");
    // Copied now, because setenv and unsetenv may invalidate the text that getenv returned. After
    // this the two pointers serve only to tell "was set" from "was not set".
    std::string config = saved_config ? saved_config : "", home = saved_home ? saved_home : "";

    setenv("HOME", "/home/tester", 1);
    // A null config stands for the variable being unset, which the loop does with unsetenv.
    struct Case {
        const char *config;
        const char *want;
    } cases[] = {
        {"/xdg/config", "/xdg/config/vantorel.INI"},
        {"", "/home/tester/.config/vantorel.INI"},
        {"relative/dir", "/home/tester/.config/vantorel.INI"},  // the XDG rule: only absolute paths count
        {nullptr, "/home/tester/.config/vantorel.INI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.config ? c.config : "unset");
        if (c.config) setenv("XDG_CONFIG_HOME", c.config, 1);
        else unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(profile_file_path("vantorel"), c.want);
    }

    // The environment belongs to the whole process, so it is put back for later tests. The checks
    // above are EXPECT for this reason: an ASSERT would return before reaching this point.
    if (saved_config) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (saved_home) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
}

// ---- open requests ------------------------------------------------------------------------------

TEST(OpenRequest, CommandText) {
    // The expected paths follow one rule: drop the exact prefix [open(" if it is there, then take
    // what stands before the next double quote, and refuse if there is none. So "[OPEN(" fails the
    // prefix and is itself the text before the first quote, and a text that begins with a quote
    // gives an empty path.
    struct Case {
        const char *name;
        std::string command;
        bool accepted;
        std::string path;
    } cases[] = {
        {"the shell's open request", "[open(\"C:\\pics\\a.gif\")]", true, "C:\\pics\\a.gif"},
        {"a path with blanks and parentheses", "[open(\"/home/u/my (1).gif\")]", true, "/home/u/my (1).gif"},
        {"an empty path", "[open(\"\")]", true, ""},
        {"only the first of two requests", "[open(\"C:\\a.gif\")][open(\"C:\\b.gif\")]", true, "C:\\a.gif"},
        {"OPEN in capitals does not match the prefix", "[OPEN(\"C:\\a.gif\")]", true, "[OPEN("},
        {"a print request queues what stands before its quote", "[print(\"C:\\a.gif\")]", true, "[print("},
        {"no double quote is refused", "[open(C:\\a.gif)]", false, ""},
        {"an empty text is refused", "", false, ""},
        {"the prefix alone is refused", "[open(\"", false, ""},
        {"a bare quoted path", "\"/p/a.gif\"", true, ""},
        {"text before a quote without the prefix", "/p/a.gif\"tail", true, "/p/a.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A marker, to show that a refusal leaves the output alone while an accepted empty path
        // does overwrite it.
        std::string path = "untouched";
        EXPECT_EQ(open_request_path(c.command, path), c.accepted);
        EXPECT_EQ(path, c.accepted ? c.path : "untouched");
    }
}

// Escapes are decoded once, into raw bytes: "a%20b%25.gif" gives "a b%.gif", and the '%' that came
// out of %25 does not start another escape. The host must be empty or localhost.
TEST(OpenRequest, FileUris) {
    struct Case {
        const char *name;
        std::string uri;
        bool accepted;
        std::string path;
    } cases[] = {
        {"plain", "file:///home/u/a.gif", true, "/home/u/a.gif"},
        {"escaped blank and percent", "file:///home/u/a%20b%25.gif", true, "/home/u/a b%.gif"},
        {"a name that is not UTF-8", "file:///tmp/%FF%FE.gif", true, "/tmp/\xff\xfe.gif"},
        {"UTF-8 name escaped", "file:///tmp/caf%C3%A9.gif", true, "/tmp/caf\xc3\xa9.gif"},
        {"localhost", "file://localhost/tmp/a.gif", true, "/tmp/a.gif"},
        {"another host names another machine's file", "file://server/tmp/a.gif", false, ""},
        {"not a file URI", "http://example.org/a.gif", false, ""},
        {"a bare path", "/tmp/a.gif", false, ""},
        {"an escaped NUL", "file:///tmp/a%00b.gif", false, ""},
        {"a broken escape", "file:///tmp/a%zz.gif", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        EXPECT_EQ(local_path_from_uri(c.uri, path), c.accepted);
        // The content of path after a refusal is left open here, unlike in the CommandText test.
        if (c.accepted) {
            EXPECT_EQ(path, c.path);
        }
    }
}

// The URI made of a path's bytes names that path again, whatever bytes it holds.
TEST(OpenRequest, FileUriOfAPathGivesThePathBack) {
    std::string every_byte = "/tmp/";
    // Starts at 1 because a path cannot hold a NUL and the reader refuses %00. Values above 127
    // become the matching raw bytes in the cast.
    for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
    for (const std::string &path : {std::string("/home/u/a b%.gif"), std::string("/tmp/\xff\xfe.gif"),
                                    std::string("/tmp/caf\xc3\xa9 #?.png"), every_byte}) {
        const std::string uri = file_uri(path);
        // Bytes outside this set must be escaped; a bare '#' or '?' would end the path part of the
        // URI. '%' is allowed as the start of an escape, so a literal one left unescaped is caught
        // by the round trip below instead.
        EXPECT_EQ(uri.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/:%"),
                  std::string::npos);
        std::string back;
        EXPECT_TRUE(local_path_from_uri(uri, back)) << uri;
        EXPECT_EQ(back, path);
    }
    // Pins the exact form, which the round trip alone would not: slashes stay as they are, and the
    // empty host gives three in a row.
    EXPECT_EQ(file_uri("/home/u/a b.gif"), "file:///home/u/a%20b.gif");
}

}  // namespace
