// Modules loaded on demand: a module of the build loads from the modules
// folder beside the test program (as the program finds its own), and one
// that cannot be loaded gives an error naming its path and the reason,
// without loading anything.

#include "tests/platform/ui/TestApplication.h"

#include "widgets/COnDemandModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// The sound module serves as the test's module: it is small and built with
// this test program. Its interface id is the one the module declares.
constexpr char kOnDemandTestModule[] = "quorix-sound.so";
constexpr char kOnDemandTestIid[] = "org.quorix.SoundOutput/1";

class OnDemandModuleTest : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("QUORIX_MODULE_DIR"); }

    QString BuiltModule() const
    {
        qunsetenv("QUORIX_MODULE_DIR");
        return QString::fromUtf8(COnDemandModule::ModuleFolder().GetString()) + "/" + kOnDemandTestModule;
    }
};

// What the modules folder holds under the module's name: nothing, bytes that
// are no program, or a module of another interface.
enum class ModuleFolderContent { kNothing, kText, kOtherModule };

} // namespace

TEST_F(OnDemandModuleTest, TheBuildsModuleLoadsFromBesideTheProgram)
{
    TestApplication();
    qunsetenv("QUORIX_MODULE_DIR");
    COnDemandModule module(kOnDemandTestModule, kOnDemandTestIid);
    EXPECT_NE(module.Instance(), nullptr) << module.GetError().GetString();
    EXPECT_TRUE(module.GetError().IsEmpty());
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(module.GetPath().GetString())));
}

TEST_F(OnDemandModuleTest, AModuleThatCannotBeLoadedSaysWhichFileAndWhy)
{
    TestApplication();
    const QString built = BuiltModule();
    const struct {
        const char* name;
        ModuleFolderContent content;
        const char* iid;
        const char* reason;
    } cases[] = {
        {"missing", ModuleFolderContent::kNothing, kOnDemandTestIid, "the file does not exist"},
        {"damaged", ModuleFolderContent::kText, kOnDemandTestIid, ""},
        {"other version", ModuleFolderContent::kOtherModule, "org.quorix.SoundOutput/2",
         "it is of another version (org.quorix.SoundOutput/1; this program needs org.quorix.SoundOutput/2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir modules;
        ASSERT_TRUE(modules.isValid());
        const QString path = modules.path() + "/" + kOnDemandTestModule;
        if (c.content == ModuleFolderContent::kText) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a module\n");
        } else if (c.content == ModuleFolderContent::kOtherModule) {
            ASSERT_TRUE(QFile::copy(built, path)) << built.toStdString();
        }
        qputenv("QUORIX_MODULE_DIR", modules.path().toUtf8());

        COnDemandModule module(kOnDemandTestModule, c.iid);
        EXPECT_EQ(module.Instance(), nullptr);
        const std::string error = module.GetError().GetString();
        EXPECT_NE(error.find("'" + path.toStdString() + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_GT(error.size(), path.size() + 40) << "a reason is given: " << error;
    }
}
