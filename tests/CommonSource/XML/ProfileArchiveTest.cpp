/*
 * Checks the archives that hold settings and profiles: zip files with XML members and an index
 * that lists a CRC-16 sign for each listed member. Loading goes from the index over the sign to
 * the XML reader; saving converts a record to text with CR LF line ends, signs those bytes and
 * writes member and index. The tests cover damaged input, failed writes, appending to an archive,
 * and exchange with outside zip programs. Each one works in a temporary folder of its own, and
 * those that set the message box or the main controller undo it at the end.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/AppUtilUserProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "CommonSource/XML/CommonProfileXML.h"
#include "CommonSource/XML/DefaultProfile.h"
#include "CommonSource/XML/FileIndex.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/UserProfileFile.h"
#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/TempFolder.h"
#include "support/OutsideProgram.h"
#include "support/TestMainController.h"

using namespace kalvero;
using test::indexOf;
using test::member;
using test::runOutside;
using test::writeArchive;

namespace {

const std::string kProfile = "profile.xml";
const std::string kIndex = "index.xml";

// A Common.ini member whose user name is `name`.
std::string commonDocument(const std::string& name) {
    // The lines end in CR LF, the form in which saved members are stored. The name is inserted
    // without escaping, so it must not contain XML characters such as < or &.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<CommonProfile>\r\n<Language>English</"
           "Language>\r\n<UserName>" +
           name + "</UserName>\r\n</CommonProfile>\r\n";
}

// A Common.ini member whose CRC-16 is `crc`, found by trying user names.
std::string commonDocumentWithCrc(std::uint16_t crc) {
    // The loop has no upper bound. A sign has 65536 possible values, so a match takes about that
    // many tries on average.
    for (int n = 0;; ++n) {
        std::string document = commonDocument("u" + std::to_string(n));
        if (AppUtil::calc_crc(document) == crc) {
            return document;
        }
    }
}

bool unzipTestPasses(const std::string& path) {
    // -t checks each member's checksum without unpacking, and the exit code 0 means that no error
    // was found.
    return runOutside("unzip", {"-tq", QString::fromStdString(path)}) == 0;
}

// Every line of the bytes ends in CR LF.
bool hasOnlyCRLF(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A line feed at position 0 has nothing before it and is refused at once, which also keeps
        // i - 1 from going below zero.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            return false;
        }
    }
    // Empty text and text with an unfinished last line fail too: "a\r\nb" passes the loop but not
    // this check.
    return !bytes.empty() && bytes.back() == '\n';
}

// A new fixture object is made for each test, so each begins with an empty folder.
class ProfileArchiveTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return folder_.path() + "/" + name; }

    // The archive's index as name=sign pairs.
    std::vector<std::string> indexEntries(const std::string& archive) const {
        // The index is read with the same loadProfile as the other members. A failure is reported,
        // but the caller still gets the list, possibly empty. An entry looks like "A.xml=0A1B".
        FileIndex index;
        EXPECT_EQ(AppUtil::loadProfile(archive, index, kIndex), AppError::NoError);
        std::vector<std::string> entries;
        for (const auto& entry : index.fileIndexEntry) {
            entries.push_back(entry.name + "=" + entry.sign);
        }
        return entries;
    }

    platform::TempFolder folder_;
};

}  // namespace

TEST_F(ProfileArchiveTest, SignsAreComparedExactlyAsText) {
    // This value has both a leading zero and letters, so its sign "0A1B" can go wrong in case and
    // in length. Compared as numbers, "0a1b" and "A1B" would pass.
    const std::string document = commonDocumentWithCrc(0x0A1B);
    struct Case {
        const char* sign;
        AppError expected;
    };
    for (const Case& c : {Case{"0A1B", AppError::NoError}, Case{"0a1b", AppError::CrcError},
                          Case{"0A1C", AppError::CrcError}, Case{"A1B", AppError::CrcError}}) {
        writeArchive(path("c.ini"),
                     {{kIndex, indexOf({{kProfile, c.sign}})}, {kProfile, document}});
        CommonProfile profile;
        EXPECT_EQ(AppUtil::loadProfile(path("c.ini"), profile, kProfile), c.expected) << c.sign;
        // Japanese is the default. After a failed sign check the document must not have touched
        // the record.
        EXPECT_EQ(profile.language,
                  c.expected == AppError::NoError ? AppLanguage::English : AppLanguage::Japanese);
    }
}

TEST_F(ProfileArchiveTest, UnreadableArchivesAndMembersGiveFileRead) {
    const std::string document = commonDocument("x");
    const std::string sign = ProfileText::signOf(document);
    struct Case {
        const char* what;
        std::vector<platform::ZipArchive::Member> members;
        AppError expected;
    };
    // FFFF is the correct sign of no bytes, so the first case shows that an empty member is
    // refused for being empty, not for its sign. An index that lists nothing gives CrcError,
    // unlike one that lists other members, which the next test covers.
    const Case cases[] = {
        {"empty member, sign of no bytes",
         {{kIndex, indexOf({{kProfile, "FFFF"}})}, {kProfile, ""}},
         AppError::FileRead},
        {"member missing from the archive",
         {{kIndex, indexOf({{kProfile, sign}})}},
         AppError::FileRead},
        {"no index", {{kProfile, document}}, AppError::FileRead},
        {"empty index file", {{kIndex, ""}, {kProfile, document}}, AppError::FileRead},
        {"index that is no XML",
         {{kIndex, "<FileIndex><List>"}, {kProfile, document}},
         AppError::FileRead},
        {"index listing nothing",
         {{kIndex, indexOf({})}, {kProfile, document}},
         AppError::CrcError},
        {"member listed",
         {{kIndex, indexOf({{kProfile, sign}})}, {kProfile, document}},
         AppError::NoError},
    };
    for (const Case& c : cases) {
        writeArchive(path("c.ini"), c.members);
        CommonProfile profile;
        EXPECT_EQ(AppUtil::loadProfile(path("c.ini"), profile, kProfile), c.expected) << c.what;
    }
    CommonProfile profile;
    EXPECT_EQ(AppUtil::loadProfile(path("missing.ini"), profile, kProfile), AppError::FileRead);
    // Begins with the letters PK like a real zip file, so a look at the first two bytes would not
    // be enough to refuse it.
    test::writeBytes(path("junk.ini"), "PK but not really a zip archive");
    EXPECT_EQ(AppUtil::loadProfile(path("junk.ini"), profile, kProfile), AppError::FileRead);
    // A listed name that could leave the archive's folder is never looked up.
    writeArchive(path("c.ini"),
                 {{kIndex, indexOf({{"../profile.xml", sign}})}, {"../profile.xml", document}});
    // The member is present, listed and rightly signed, so the refusal comes from the name alone.
    EXPECT_EQ(AppUtil::loadProfile(path("c.ini"), profile, "../profile.xml"), AppError::FileRead);
}

TEST_F(ProfileArchiveTest, UnlistedMembersAndBrokenXmlDependOnTheKindOfFile) {
    // The text ends inside UserName, after a complete Language element, so a reader has something
    // to deliver before it fails.
    const std::string broken = "<CommonProfile><Language>English</Language><UserName>cut";
    const std::string listedElsewhere = indexOf({{"other.xml", "1234"}});
    writeArchive(path("unlisted.ini"),
                 {{kIndex, listedElsewhere}, {kProfile, commonDocument("x")}});
    // The sign fits the broken text, so the sign check passes and the XML reader is what meets the
    // damage.
    writeArchive(path("broken.ini"), {{kIndex, indexOf({{kProfile, ProfileText::signOf(broken)}})},
                                      {kProfile, broken}});

    // Settings files keep their defaults: the record stays, or holds what was read.
    CommonProfile settings;
    settings.userName = "kept";
    // The index lists another member, so this one was never signed. For settings that is no error,
    // and the document is not read: its user name "x" does not appear.
    EXPECT_EQ(AppUtil::loadProfile(path("unlisted.ini"), settings, kProfile), AppError::NoError);
    EXPECT_EQ(settings.userName, "kept");
    EXPECT_EQ(AppUtil::loadProfile(path("broken.ini"), settings, kProfile), AppError::NoError);
    // What was read up to the break replaces the whole record: the language is there, while the
    // user name is neither "kept" nor "cut", because its element was never closed.
    EXPECT_EQ(settings.language, AppLanguage::English);
    EXPECT_EQ(settings.userName, "");

    // The defaults file is given data: both are errors and the record stays.
    DefaultProfile defaults;
    defaults.localizeList = {"kept"};
    // The kind of record decides: the same two files that loaded without error above are refused
    // here.
    EXPECT_EQ(AppUtil::loadProfile(path("unlisted.ini"), defaults, kProfile), AppError::FileRead);
    EXPECT_EQ(AppUtil::loadProfile(path("broken.ini"), defaults, kProfile), AppError::FileRead);
    EXPECT_EQ(defaults.localizeList, std::vector<std::string>{"kept"});
}

TEST_F(ProfileArchiveTest, OversizedArchivesAreRefused) {
    std::vector<platform::ZipArchive::Member> many{{kIndex, indexOf({})}};
    // With the index this makes kMaxMembers + 1 members, one more than allowed.
    for (std::uint64_t i = 0; i < platform::ZipArchive::kMaxMembers; ++i) {
        many.push_back({"m" + std::to_string(i), "x"});
    }
    writeArchive(path("many.ini"), many);
    FileIndex index;
    EXPECT_EQ(AppUtil::loadProfile(path("many.ini"), index, kIndex), AppError::FileRead);

    // One byte over the limit, and signed correctly, so that the size is the sole reason for the
    // refusal.
    const std::string huge(platform::ZipArchive::kMaxMemberSize + 1, ' ');
    writeArchive(path("huge.ini"),
                 {{kIndex, indexOf({{kProfile, ProfileText::signOf(huge)}})}, {kProfile, huge}});
    CommonProfile profile;
    EXPECT_EQ(AppUtil::loadProfile(path("huge.ini"), profile, kProfile), AppError::FileRead);
}

TEST_F(ProfileArchiveTest, NewArchiveHoldsTheMemberAndItsCrLfIndex) {
    // The index holds "x", which is no XML, so the existing file counts as unreadable.
    writeArchive(path("Common.ini"), {{"old.xml", "old"}, {"other.png", "png"}, {kIndex, "x"}});
    CommonProfileFile file;
    file.language = AppLanguage::English;
    file.userName = ProfileText::percentEncodeQuery("A B");
    ASSERT_EQ(AppUtil::saveProfile(path("Common.ini"), file, kProfile), AppError::NoError);

    EXPECT_TRUE(unzipTestPasses(path("Common.ini")));
    platform::ZipArchive archive(path("Common.ini"));
    // The member comes before the index, and old.xml and other.png are not carried over: saving
    // builds a new archive, whereas ZipUtil::append keeps the other members.
    EXPECT_EQ(archive.names(), (std::vector<std::string>{kProfile, kIndex}));
    const std::string stored = member(path("Common.ini"), kProfile);
    EXPECT_TRUE(hasOnlyCRLF(stored));
    EXPECT_TRUE(hasOnlyCRLF(member(path("Common.ini"), kIndex)));
    // The sign is taken from the stored bytes, after the line ends were converted. Signing the
    // text before that would make the next load fail with CrcError.
    EXPECT_EQ(indexEntries(path("Common.ini")),
              std::vector<std::string>{kProfile + "=" + ProfileText::signOf(stored)});

    CommonProfile profile;
    ASSERT_EQ(AppUtil::loadProfile(path("Common.ini"), profile, kProfile), AppError::NoError);
    EXPECT_EQ(profile.language, AppLanguage::English);
    // The theme was not set before saving, so the default comes back.
    EXPECT_EQ(profile.theme, AppTheme::Dark);
    EXPECT_EQ(profile.userName, "A%20B");
    // Nothing is left beside the archive but the old file, which did not read.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(member(path("Common.ini.unreadable"), "old.xml"), "old");
}

TEST_F(ProfileArchiveTest, FailedWritesLeaveTheOldFileAndSaySo) {
    test::TestMainController controller;
    // The pointer leads to a local object, so the reset at the end has to come before the
    // controller goes out of scope.
    AppParam::mainController = &controller;
    std::vector<std::string> messages;
    AppUtil::setMessageBoxPresenter(
        [&](const std::string& key, const std::string& ok, const std::string& cancel) {
            messages.push_back(key + "|" + ok + "|" + cancel);
            return 1;
        });
    const std::string target = path("Application.KVSW.ini");
    test::writeBytes(target, "the old settings");

    // The disk fills up half-way through the new archive.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered; the hard limit stays, so that the process may raise the soft
    // one again afterwards.
    limited.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The result is kept and checked after the limit is lifted. The limit holds for the whole
    // process, so a test report written to a file would be cut as well.
    const AppError full = AppUtil::saveQ3Profile(target, ApplicationQ3Profile(), kProfile);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(full, AppError::FileNotExist);
    // The old text must be unchanged, so the new archive may not be written straight over the
    // target.
    EXPECT_EQ(test::readBytes(target), "the old settings");

    // Three more ways to fail: a folder that does not exist, a target that is itself a folder, and
    // a member name that leads out of the archive.
    EXPECT_EQ(AppUtil::saveQ3Profile(path("no/folder/x.ini"), ApplicationQ3Profile(), kProfile),
              AppError::FileNotExist);
    EXPECT_EQ(AppUtil::saveProfile(folder_.path() + "/.", CommonProfileFile(), kProfile),
              AppError::FileNotExist);
    EXPECT_EQ(AppUtil::saveProfile(target, CommonProfileFile(), "../profile.xml"),
              AppError::FileNotExist);
    EXPECT_EQ(test::readBytes(target), "the old settings");
    // One message for each of the four failed saves. Nothing follows the last bar because the box
    // has no cancel button.
    EXPECT_EQ(messages, std::vector<std::string>(4, "CanNotWriteToThisFolder|OK|"));

    // The presenter refers to the local list of messages and must be gone before that is
    // destroyed.
    AppUtil::setMessageBoxPresenter(nullptr);
    AppParam::resetForTesting();
}

TEST_F(ProfileArchiveTest, AppendingKeepsTheOtherMembersAndTheirSigns) {
    const std::string archive = path("user.prf");
    const auto signOf = [](const std::string& bytes) { return ProfileText::signOf(bytes); };

    // The archive does not exist yet; append creates it together with its index.
    ASSERT_EQ(ZipUtil::append(archive, {{"A.xml", "a1\r\n"}}), AppError::NoError);
    EXPECT_TRUE(unzipTestPasses(archive));
    EXPECT_EQ(indexEntries(archive), std::vector<std::string>{"A.xml=" + signOf("a1\r\n")});

    ASSERT_EQ(ZipUtil::append(archive, {{"B.xml", "b1"}}), AppError::NoError);
    EXPECT_EQ(indexEntries(archive),
              (std::vector<std::string>{"A.xml=" + signOf("a1\r\n"), "B.xml=" + signOf("b1")}));

    // A member of the same name is replaced, with a new sign in its old place in the index, while
    // B.xml keeps both its bytes and its sign.
    ASSERT_EQ(ZipUtil::append(archive, {{"A.xml", "a2"}}), AppError::NoError);
    EXPECT_EQ(indexEntries(archive),
              (std::vector<std::string>{"A.xml=" + signOf("a2"), "B.xml=" + signOf("b1")}));
    EXPECT_EQ(member(archive, "A.xml"), "a2");
    EXPECT_EQ(member(archive, "B.xml"), "b1");
    EXPECT_TRUE(hasOnlyCRLF(member(archive, kIndex)));
    // Two members and the index. A replaced member left in the file would make it four.
    EXPECT_EQ(platform::ZipArchive(archive).names().size(), 3U);

    // A member the index does not list stays as it is.
    writeArchive(archive, {{"loose.png", "png"}, {kIndex, indexOf({})}});
    ASSERT_EQ(ZipUtil::append(archive, {{"C.xml", "c"}}), AppError::NoError);
    EXPECT_EQ(member(archive, "loose.png"), "png");
    // loose.png is still in the archive but does not get an entry, so appending signs just what it
    // adds.
    EXPECT_EQ(indexEntries(archive), std::vector<std::string>{"C.xml=" + signOf("c")});
}

TEST_F(ProfileArchiveTest, AppendRefusesBadInputAndKeepsTheFile) {
    const std::string archive = path("user.prf");
    EXPECT_EQ(ZipUtil::append(archive, {}), AppError::BadParam);
    // Four kinds of bad name: one that leads to the parent folder, the index itself, one that
    // starts like a command option, and one with a folder in it.
    for (const char* name : {"../evil.xml", "index.xml", "-rf", "a/b"}) {
        EXPECT_EQ(ZipUtil::append(archive, {{name, "x"}}), AppError::BadParam) << name;
    }
    // The names are checked before anything is written, so not even an empty archive appears.
    EXPECT_FALSE(std::filesystem::exists(archive));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() + "/../evil.xml"));

    test::writeBytes(archive, "damaged");
    // Appending needs the existing content, so a file it cannot read is left as it is.
    // saveProfile, in contrast, puts such a file aside and writes a new one.
    EXPECT_EQ(ZipUtil::append(archive, {{"A.xml", "a"}}), AppError::FileRead);
    // The zip file itself is sound here, but its index element is never closed. Going on would
    // lose the signs of the members already there.
    writeArchive(path("badindex.prf"), {{"A.xml", "a"}, {kIndex, "<FileIndex>"}});
    EXPECT_EQ(ZipUtil::append(path("badindex.prf"), {{"B.xml", "b"}}), AppError::FileRead);
    EXPECT_EQ(test::readBytes(archive), "damaged");
    EXPECT_EQ(member(path("badindex.prf"), "A.xml"), "a");
}

TEST_F(ProfileArchiveTest, AppendRecordWritesTheConvertedDocument) {
    CommonProfileFile file;
    file.userName = "someone";
    // The template argument names the class that turns the record into XML; the text is then
    // appended like any other member.
    ASSERT_EQ(AppUtil::appendRecord<CommonProfileXML>(path("x.prf"), file, "profile.A.xml"),
              AppError::NoError);
    const std::string stored = member(path("x.prf"), "profile.A.xml");
    EXPECT_TRUE(hasOnlyCRLF(stored));
    EXPECT_EQ(indexEntries(path("x.prf")),
              std::vector<std::string>{"profile.A.xml=" + ProfileText::signOf(stored)});
}

TEST_F(ProfileArchiveTest, LoadAndContainsReadSingleMembers) {
    writeArchive(path("d.key"), {{"Profile.xml", "data"}, {"empty.png", ""}});
    EXPECT_EQ(ZipUtil::load(path("d.key"), "Profile.xml", false), "data");
    // The last argument decides about upper and lower case: with false the wrong case finds
    // nothing, with true it finds the member.
    EXPECT_EQ(ZipUtil::load(path("d.key"), "profile.xml", false), "");
    EXPECT_EQ(ZipUtil::load(path("d.key"), "profile.xml", true), "data");
    EXPECT_TRUE(ZipUtil::contains(path("d.key"), "Profile.xml"));
    // An empty member counts as not there. load() returns empty text for it too, so the two agree.
    EXPECT_FALSE(ZipUtil::contains(path("d.key"), "empty.png"));
    EXPECT_FALSE(ZipUtil::contains(path("none.key"), "Profile.xml"));
    // A member name with a leading dash gives empty text, the same answer as for a missing member.
    EXPECT_EQ(ZipUtil::load(path("d.key"), "-p", false), "");
}

TEST_F(ProfileArchiveTest, FoldersZipIntoArchives) {
    std::filesystem::create_directory(path("work"));
    // The files are made in the order b, a, while the archive lists a first, so the names are
    // sorted. The subfolder is left out.
    test::writeBytes(path("work/b.xml"), "b\n");
    test::writeBytes(path("work/a.xml"), "a\n");
    std::filesystem::create_directory(path("work/sub"));
    ASSERT_EQ(ZipUtil::save(path("work"), path("out.zip"), false), AppError::NoError);
    EXPECT_EQ(platform::ZipArchive(path("out.zip")).names(),
              (std::vector<std::string>{"a.xml", "b.xml"}));
    // The last argument asks for CR LF line ends: "b\n" becomes "b\r\n".
    ASSERT_EQ(ZipUtil::save(path("work"), {"b.xml"}, path("crlf.zip"), true), AppError::NoError);
    EXPECT_EQ(member(path("crlf.zip"), "b.xml"), "b\r\n");

    EXPECT_EQ(ZipUtil::save(path("missing"), path("x.zip"), false), AppError::FileWrite);
    EXPECT_EQ(ZipUtil::save(path("work"), {"c.xml"}, path("x.zip"), false), AppError::FileWrite);
    EXPECT_EQ(ZipUtil::save(path("work"), {"../out.zip"}, path("x.zip"), false),
              AppError::FileWrite);
    // The source folder and the listed files are checked before a target is left behind, so a
    // failed call makes no x.zip.
    EXPECT_FALSE(std::filesystem::exists(path("x.zip")));
}

TEST_F(ProfileArchiveTest, ArchivesMadeByTheZipToolReadBack) {
    // The test needs KALVERO_SOURCE_DIR to point to the source tree, where the fixture files are.
    const std::string fixtures =
        std::string(std::getenv("KALVERO_SOURCE_DIR")) + "/tests/CommonSource/XML/fixtures/common";
    // Works on a copy, so that nothing is written into the source tree.
    std::filesystem::copy(fixtures, path("src"));
    // The tool runs in the copied folder and gets bare names, because a member stored as
    // "src/profile.xml" would not be found under its listed name.
    ASSERT_EQ(
        runOutside("zip",
                   {"-q", QString::fromStdString(path("Common.ini")), "profile.xml", "index.xml"},
                   path("src")),
        0);

    CommonProfile profile;
    // The sign in the fixture's index has to match its profile.xml, so whoever edits one must
    // renew the other.
    ASSERT_EQ(AppUtil::loadProfile(path("Common.ini"), profile, kProfile), AppError::NoError);
    EXPECT_EQ(profile.language, AppLanguage::English);
    EXPECT_EQ(profile.theme, AppTheme::Light);
    // Loading leaves the percent signs alone; the text stands for "A B%é" and is decoded
    // elsewhere, if at all.
    EXPECT_EQ(profile.userName, "A%20B%25%C3%A9");
}

TEST_F(ProfileArchiveTest, EveryTextFieldOfAUserProfileReadsBackWhateverItHeld) {
    // Characters no XML 1.0 document can hold: a C0 control, U+FFFE, U+FFFF and
    // a lone surrogate; each comes back as U+FFFD.
    const std::string bad = "\x01|\xEF\xBF\xBE|\xEF\xBF\xBF|\xED\xB0\x80";
    const std::string r = "\xEF\xBF\xBD";
    // The first three characters come back as one U+FFFD each. The lone surrogate is not valid
    // UTF-8, and each of its three bytes is replaced separately, which gives three.
    const std::string back = r + "|" + r + "|" + r + "|" + r + r + r;
    UserProfileFile written;
    written.type = "Q3";
    // The leading x shows that good text beside a bad character survives.
    for (std::string* field :
         {&written.name, &written.comment, &written.keyboardType, &written.deviceName}) {
        *field = "x" + bad;
    }
    written.slot = {bad};
    written.keytopList.resize(1);
    written.keytopList[0].name = bad;
    written.macroParam.resize(1);
    written.macroParam[0].name = bad;
    ASSERT_EQ(AppUtil::saveProfile(path("user.prf"), written, kProfile), AppError::NoError);
    // Read into a new record, so that no value can be left over from the one written.
    UserProfileFile read;
    ASSERT_EQ(AppUtil::loadProfile(path("user.prf"), read, kProfile), AppError::NoError);
    for (const std::string* field :
         {&read.name, &read.comment, &read.keyboardType, &read.deviceName}) {
        EXPECT_EQ(*field, "x" + back);
    }
    EXPECT_EQ(read.slot, std::vector<std::string>{back});
    ASSERT_EQ(read.keytopList.size(), 1U);
    EXPECT_EQ(read.keytopList[0].name, back);
    ASSERT_EQ(read.macroParam.size(), 1U);
    EXPECT_EQ(read.macroParam[0].name, back);
}

TEST_F(ProfileArchiveTest, APathWithANulByteIsRefusedAndNothingIsWritten) {
    // The zero byte is added as a string of length one, because a literal would end there. System
    // calls would also stop at it and use the name "user".
    const std::string cut = path("user") + std::string(1, '\0') + ".prf";
    EXPECT_EQ(AppUtil::saveProfile(cut, UserProfileFile(), kProfile), AppError::BadParam);
    EXPECT_EQ(ZipUtil::append(cut, {{"A.xml", "a"}}), AppError::BadParam);
    EXPECT_EQ(ZipUtil::create(cut, {{"A.xml", "a"}}), AppError::BadParam);
    test::writeBytes(path("A.xml"), "a");
    EXPECT_EQ(ZipUtil::save(folder_.path(), {"A.xml"}, cut, false), AppError::BadParam);
    // Reading does not fall back to the file the name would be cut to.
    ASSERT_EQ(AppUtil::saveProfile(path("user"), UserProfileFile(), kProfile), AppError::NoError);
    // "user" now exists and is a good archive, so empty text proves that the cut name was not
    // opened.
    EXPECT_EQ(ZipUtil::load(cut, kProfile, false), "");
    // The two files are A.xml and user, both written on purpose by this test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(ProfileArchiveTest, KeyboardPicturesNeedTheWholeKeyboardPictureToo) {
    // Eight bytes of PNG signature and five of "-body" make 13. This is no complete picture, so
    // the signature is what getKeyboardImage() can go by.
    const std::string png("\x89PNG\r\n\x1a\n-body", 13);
    KeyboardProfile definition;
    definition.profilePath = path("Q4HA.q3k");
    definition.keyboardImage = "keyboard.png";
    definition.keyboardBodyImage = "body.png";
    definition.keytopImage = "keytop.png";
    writeArchive(definition.profilePath, {{"body.png", png}, {"keytop.png", png}});
    // Body and keytops are both there, but without keyboard.png neither is returned. The same
    // definition is used throughout while the archive changes, so the pictures are read at each
    // call.
    EXPECT_FALSE(definition.getKeyboardImage().keyBody);
    EXPECT_FALSE(definition.getKeyboardImage().keyButton);
    writeArchive(definition.profilePath,
                 {{"body.png", png}, {"keytop.png", png}, {"keyboard.png", "not a picture"}});
    EXPECT_FALSE(definition.getKeyboardImage().keyBody);
    writeArchive(definition.profilePath,
                 {{"body.png", png}, {"keytop.png", png}, {"keyboard.png", png}});
    // The result holds the bytes of the members as stored, not decoded pictures.
    EXPECT_EQ(definition.getKeyboardImage().keyBody, png);
    EXPECT_EQ(definition.getKeyboardImage().keyButton, png);
}
