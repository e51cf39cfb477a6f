/*
 * Turns a model given as text, bytes or a path into the contents of the global data model.
 * LoadText translates and passes bytes to LoadBytes, which writes a scratch file and passes its
 * path to LoadFile. LoadFile resets the model and records the outcome.
 */
#include "model_fixture.h"

#include <fstream>
#include <new>
#include <sstream>

#include "dmdfile.h"
#include "modeltext.h"
#include "seam_recorders.h"
#include "test_env.h"

std::string TestModelPath(const char* stem) {
    return std::string(KORVEL_TEST_MODELS) + "/" + stem + ".dmd";
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string DmdFromText(const std::string& text) {
    std::string bytes, error;
    EXPECT_TRUE(ModelTextToDmd(text, "test", &bytes, &error)) << error;
    return bytes;
}

void ResetDataModel() {
    // Rebuilding in the same storage keeps the model's address, but pointers into its old contents
    // must not be used afterwards.
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
}

TLoadOutcome LoadFile(const std::string& path) {
    ResetDataModel();
    TLoadOutcome outcome;
    ScriptedMessageBoxes boxes;
    FatalExitRecorder fatal;
    try {
        outcome.result = LoadDataModel(&DataModel, path.c_str());
    } catch (const FatalExitCaught& caught) {
        // The throw skipped the assignment above, so result stays -1.
        outcome.fatal = true;
        outcome.exitCode = caught.ExitCode;
    }
    if (!boxes.Shown().empty()) {
        // When several boxes were shown, the last one is reported.
        outcome.message = boxes.Shown().back().Text;
        outcome.caption = boxes.Shown().back().Caption;
    }
    return outcome;
}

TLoadOutcome LoadBytes(const std::string& bytes) {
    // The path is kept between calls, so later loads overwrite one file.
    static std::string path;
    if (path.empty())
        path = MakeTestDir("model") + "/korvel.dmd";
    {
        // This block closes the stream, flushing the bytes before LoadFile reads them.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return LoadFile(path);
}

TLoadOutcome LoadText(const std::string& text) {
    return LoadBytes(DmdFromText(text));
}
