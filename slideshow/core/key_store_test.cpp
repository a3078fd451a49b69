/*
 * Tests the key store in both forms: fallbacks on an empty store, append-only writes, where plain
 * and XML lookups land, how numbers and flags are read, how the shared search position moves, and
 * exact bytes when saving and reloading files. KeyStoreFiles gives each file test its own
 * temporary folder, made with mkdtemp and removed afterwards.
 */
#include "slideshow/core/key_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace slideshow {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary so CR LF pairs are compared as written.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KeyStoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "keystore.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  // remove_all deletes the folder with every file a test wrote into it.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST(KeyStore, EmptyStoreAnswersDefaults) {
  for (uint8_t mode : {0, 1}) {
    class_init store(mode);
    EXPECT_EQ(store.read_string("Key", "fallback"), "fallback");
    EXPECT_EQ(store.read_int("Key", 17), 17);
    EXPECT_EQ(store.read_bool("Key", 1), 1);
    EXPECT_EQ(store.read_next("Key"), "");
  }
  // An empty XML store still writes the declaration and an empty root element.
  EXPECT_EQ(class_init(1).get_text(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n</InitFile>\r\n");
  EXPECT_EQ(class_init(0).get_text(), "");
  EXPECT_EQ(class_init(7).get_text(), "");  // any value but 1 is the plain form
}

TEST(KeyStore, WritingAppendsAndTheFirstEntryWins) {
  for (uint8_t mode : {0, 1}) {
    class_init store(mode);
    store.write_string("k", "a");
    store.write_string("k", "b");
    store.write_int("n", -12);
    store.write_bool("f", true);
    EXPECT_EQ(store.read_string("k", "x"), "a");
    // read_next resumes after the first "k" value, so it finds the second entry.
    EXPECT_EQ(store.read_next("k"), "b");
    EXPECT_EQ(store.read_int("n", 0), -12);
    EXPECT_EQ(store.read_bool("f", 0), 1);
  }
  class_init plain(0);
  plain.write_string("k", "a");
  plain.write_string("k", "b");
  // Each plain entry ends with CR LF and the value is quoted as is.
  EXPECT_EQ(plain.get_text(), "k=\"a\"\r\nk=\"b\"\r\n");
}

// Lookups in the plain form: a key matches anywhere its pattern occurs, first occurrence first.
TEST(KeyStore, PlainFormLookupCases) {
  struct Case {
    const char* name;
    std::string body;
    std::string key;
    std::string value;
  };
  // The first two cases share a body: the short key meets the end of FrmMain.BtnOk first, while
  // the full key skips it.
  const std::vector<Case> cases = {
      {"suffix of a longer key, first line wins",
       "FrmMain.BtnOk=\"Yes\"\r\nFrmInfo.BtnOk=\"OK\"\r\n", "BtnOk", "Yes"},
      {"full key", "FrmMain.BtnOk=\"Yes\"\r\nFrmInfo.BtnOk=\"OK\"\r\n", "FrmInfo.BtnOk", "OK"},
      {"inside another line's value", "Caption=\"see Lang=\"inner\" here\"\r\nLang=\"outer\"\r\n",
       "Lang", "inner"},
      {"sections are plain text", "[TAVROLIN_ENGLISH_MAINFORM]\r\nFrmMain.Caption=\"Tavrolin\"\r\n",
       "Caption", "Tavrolin"},
      {"value ends at the first quote", "Text=\"say \"hi\"\"\r\n", "Text", "say "},
      {"no closing quote", "Text=\"open ended", "Text", ""},
      {"blank around the equals sign does not match", "Key = \"v\"\r\n", "Key", ""},
      {"no line start needed", "xKey=\"v\"", "Key", "v"},
  };
  for (const Case& c : cases) {
    class_init store(0);
    store.load_from_text(c.body);
    // Searching from 0 returns the first place key=" occurs in the whole body, whatever precedes
    // it.
    EXPECT_EQ(store.find_value(0, c.key), c.value) << c.name;
  }
}

TEST(KeyStore, XmlFormLookupCases) {
  struct Case {
    const char* name;
    std::string body;
    std::string key;
    std::string value;
  };
  // In XML the pattern includes both angle brackets, so <Width> does not match inside
  // <BrowserWidthMax>.
  const std::vector<Case> cases = {
      {"whole element name only", "  <BrowserWidthMax>9</BrowserWidthMax>\r\n  <Width>220</Width>\r\n",
       "Width", "220"},
      {"first element wins", "  <a>1</a>\r\n  <a>2</a>\r\n", "a", "1"},
      {"value with line ends", "  <Text>x\r\ny</Text>\r\n", "Text", "x\r\ny"},
      {"element inside another value", "  <Outer><a>in</a></Outer>\r\n  <a>out</a>\r\n", "a", "in"},
      {"no end tag", "  <a>1\r\n", "a", ""},
  };
  for (const Case& c : cases) {
    class_init store(1);
    // A shorter declaration than the store writes is enough; loading looks only for its '?>' and
    // then the root tags.
    store.load_from_text("<?xml version=\"1.0\"?>\r\n<InitFile>\r\n" + c.body + "</InitFile>\r\n");
    EXPECT_EQ(store.find_value(0, c.key), c.value) << c.name;
  }
}

TEST(KeyStore, NumbersAndFlagsReadByTheirLeadingNumber) {
  struct Case {
    std::string value;
    int32_t as_int;  // default 99
    int as_bool;     // default 1
  };
  // Every value is written in each form, then read as a number, a flag and text: "12px" reads 12
  // but is no flag, " 1" and "01" count as 1, and "99999999999" reads as 2147483647.
  const std::vector<Case> cases = {
      {"12px", 12, 0}, {"px", 0, 0},    {"1", 1, 1},    {"01", 1, 1},   {" 1", 1, 1},
      {"2", 2, 0},     {"true", 0, 0},  {"-3", -3, 0},  {"", 99, 1},    {"1.5", 1, 1},
      {"99999999999", 2147483647, 0},
  };
  for (const Case& c : cases) {
    for (uint8_t mode : {0, 1}) {
      class_init store(mode);
      store.write_string("Value", c.value);
      EXPECT_EQ(store.read_int("Value", 99), c.as_int) << c.value;
      EXPECT_EQ(store.read_bool("Value", 1), c.as_bool) << c.value;
      EXPECT_EQ(store.read_string("Value", "dflt"), c.value.empty() ? "dflt" : c.value);
    }
  }
}

TEST(KeyStore, SearchPositionMovesWithEveryFoundValue) {
  class_init store(0);
  store.load_from_text(
      "Name=\"English\"\r\nFile=\"en.lng\"\r\nName=\"Deutsch\"\r\nFile=\"de.lng\"\r\n"
      "Name=\"\"\r\nFile=\"x.lng\"\r\nName=\"After\"\r\n");
  // Alternating reads take the pairs in file order.
  EXPECT_EQ(store.read_next("Name"), "English");
  EXPECT_EQ(store.read_next("File"), "en.lng");
  EXPECT_EQ(store.read_next("Name"), "Deutsch");
  EXPECT_EQ(store.read_next("File"), "de.lng");
  // An empty value ends a walk at that entry, although later entries exist.
  EXPECT_EQ(store.read_next("Name"), "");
  // A failed lookup leaves the position; reads from the start move it too.
  EXPECT_EQ(store.read_next("Missing"), "");
  // The failed Missing lookup left the position after the empty Name, so File finds x.lng.
  EXPECT_EQ(store.read_next("File"), "x.lng");
  // read_string searches from 0, finds English and moves the position just past it.
  EXPECT_EQ(store.read_string("Name", "d"), "English");
  EXPECT_EQ(store.read_next("Name"), "Deutsch");
  // Loading keeps the position; clear resets it.
  store.load_from_text("Name=\"A\"\r\nName=\"B\"\r\n");
  // The position, 45, still points into the old text, past the end of the new 20-character body,
  // so nothing is found.
  EXPECT_EQ(store.read_next("Name"), "");
  store.clear();
  // After clear the body is empty too, so even from 0 nothing is found.
  EXPECT_EQ(store.read_next("Name"), "");
  EXPECT_EQ(store.search_pos(), 0);
}

TEST_F(KeyStoreFiles, XmlFormSavesExactlyAndReloadsToTheSameBytes) {
  class_init store(1);
  store.write_string("a", "1");
  store.write_string("b", "2");
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n  <a>1</a>\r\n  <b>2</b>\r\n"
      "</InitFile>\r\n";
  ASSERT_EQ(store.save_to_file(file("settings.ini")), 1);
  EXPECT_EQ(read_file(file("settings.ini")), expected);

  class_init again(1);
  ASSERT_EQ(again.load_from_file(file("settings.ini")), 1);
  EXPECT_EQ(again.read_string("b", ""), "2");
  // Reloading and saving again gives the same bytes, so the header, two-blank indent and CR LF
  // survive a round trip.
  ASSERT_EQ(again.save_to_file(file("again.ini")), 1);
  EXPECT_EQ(read_file(file("again.ini")), expected);
}

TEST_F(KeyStoreFiles, PlainFormSavesTheBodyAlone) {
  class_init store(0);
  store.write_string("LanguageName", "English");
  store.append_line("[SECTION]\r\n");
  ASSERT_EQ(store.save_to_file(file("plain.ini")), 1);
  EXPECT_EQ(read_file(file("plain.ini")), "LanguageName=\"English\"\r\n[SECTION]\r\n");
  // A folder that does not exist makes fopen fail, which answers 0.
  EXPECT_EQ(store.save_to_file(file("no/such/dir/x.ini")), 0);
}

TEST_F(KeyStoreFiles, XmlLoadingCases) {
  struct Case {
    const char* name;
    std::string text;
    int answer;
    std::string root;
    std::string body_value;  // value of key "a" afterwards ("old" when the body was kept)
  };
  // Every failing case keeps the previous body, and the root name ends as the code left it:
  // InitFile when no root tag is found, otherwise the name read.
  const std::vector<Case> cases = {
      {"other root name kept", "<?xml?>\r\n<Settings>\r\n  <a>1</a>\r\n</Settings>\r\n", 1,
       "Settings", "1"},
      {"LF only after the root", "<?xml?>\n<R>\n<a>2</a>\n</R>\n", 1, "R", "2"},
      {"no root end tag", "<?xml?>\r\n<InitFile>\r\n  <a>1</a>\r\n", 0, "InitFile", "old"},
      {"root end tag of another name", "<?xml?><A><a>1</a></B>", 0, "A", "old"},
      {"root with attributes", "<?xml?><R x=\"1\"><a>1</a></R>", 0, "R x=\"1\"", "old"},
      {"no declaration end", "<InitFile><a>1</a></InitFile>", 0, "InitFile", "old"},
      {"no root tag", "<?xml?>", 0, "InitFile", "old"},
  };
  for (const Case& c : cases) {
    class_init store(1);
    store.write_string("a", "old");
    EXPECT_EQ(store.load_from_text(c.text), c.answer) << c.name;
    EXPECT_EQ(store.root_name(), c.root) << c.name;
    EXPECT_EQ(store.read_string("a", ""), c.body_value) << c.name;
  }
  // A root name read from a file is used by the next save.
  class_init store(1);
  store.load_from_text("<?xml?><Other>\r\n</Other>");
  store.write_int("w", 5);
  // The loaded body is empty, so w is the only entry between the new root's tags.
  EXPECT_EQ(store.get_text(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n  <w>5</w>\r\n</Other>\r\n");
}

TEST_F(KeyStoreFiles, LoadingFromFiles) {
  // An existing file with no bytes, which load_from_file treats as a failure.
  std::ofstream(file("empty.ini"), std::ios::binary).flush();
  // Twelve bytes with a NUL in the middle; only A="1" before it is loaded.
  std::ofstream(file("nul.ini"), std::ios::binary) << std::string("A=\"1\"\0B=\"2\"", 12);
  class_init store(0);
  store.write_string("Kept", "yes");
  EXPECT_EQ(store.load_from_file(file("missing.ini")), 0);
  EXPECT_EQ(store.load_from_file(file("empty.ini")), 0);
  // Failed loads leave the earlier entry in place.
  EXPECT_EQ(store.read_string("Kept", ""), "yes");
  EXPECT_EQ(store.load_from_file(file("nul.ini")), 1);
  EXPECT_EQ(store.read_string("A", ""), "1");
  // B lay after the NUL, so it was cut off with it.
  EXPECT_EQ(store.read_string("B", "none"), "none");
}

TEST(KeyStore, SetRootNameOnlyInXmlForm) {
  class_init plain(0);
  // In the plain form set_root_name does nothing and get_text stays the bare entries.
  plain.set_root_name("Other");
  plain.write_string("a", "1");
  EXPECT_EQ(plain.get_text(), "a=\"1\"\r\n");
  class_init xml(1);
  xml.set_root_name("Other");
  EXPECT_EQ(xml.get_text(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n</Other>\r\n");
}

}  // namespace
}  // namespace slideshow
