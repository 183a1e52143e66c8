#pragma once

#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/FilePanel.h"

namespace kalvero::test {

// Stands in for the file panels while it lives: every panel the code under test
// runs takes the next answer of the script (none left: cancel) and records the
// request it was run with.
class ScriptedFilePanels {
  public:
    struct Answer {
        platform::FilePanel::Result result;
        // Stays up until something closes it from outside; `whileUp` then
        // runs once the panel is up.
        bool waitsToBeClosed = false;
        std::function<void()> whileUp;
    };

    ScriptedFilePanels() {
        platform::FilePanel::setFactory([this] {
            ++created;
            return std::make_unique<Panel>(*this);
        });
    }
    ~ScriptedFilePanels() { platform::FilePanel::setFactory(nullptr); }
    ScriptedFilePanels(const ScriptedFilePanels&) = delete;
    ScriptedFilePanels& operator=(const ScriptedFilePanels&) = delete;

    void choose(const QString& path) {
        Answer answer;
        answer.result = {true, path};
        answers.push_back(answer);
    }
    void cancel() { answers.emplace_back(); }
    void stayUntilClosed(std::function<void()> whileUp) {
        Answer answer;
        answer.waitsToBeClosed = true;
        answer.whileUp = std::move(whileUp);
        answers.push_back(answer);
    }

    std::deque<Answer> answers;
    std::vector<platform::FilePanel::Request> requests;
    int created = 0;
    int closedFromOutside = 0;

  private:
    class Panel : public platform::FilePanel {
      public:
        explicit Panel(ScriptedFilePanels& script) : script_(script) {}

        Result run(QWidget*, const Request& request) override {
            script_.requests.push_back(request);
            if (script_.answers.empty()) {
                return {};
            }
            Answer answer = script_.answers.front();
            script_.answers.pop_front();
            if (!answer.waitsToBeClosed) {
                return answer.result;
            }
            QEventLoop loop;
            loop_ = &loop;
            if (answer.whileUp) {
                QTimer::singleShot(0, answer.whileUp);
            }
            loop.exec();
            loop_ = nullptr;
            return {};
        }
        bool isVisible() const override { return loop_ != nullptr; }
        void close() override {
            if (loop_ != nullptr) {
                ++script_.closedFromOutside;
                loop_->quit();
            }
        }

      private:
        ScriptedFilePanels& script_;
        QEventLoop* loop_ = nullptr;
    };
};

}  // namespace kalvero::test
