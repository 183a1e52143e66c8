#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Clicks where the program shows a text, as a pointer would, when the install
// test asks: it reads one command a line from "<folder>/commands" and answers
// in "<folder>/replies". Only the first program that loads it in a folder acts
// (the installed hub; the programs it starts inherit the plugin and stay out).
//   click <text>   press and release the left button at the centre of the
//                  shown label whose text contains <text>, once one shows
//   labels         the texts of every shown label, one reply line each
class InputScript : public QObject {
    Q_OBJECT

  public:
    explicit InputScript(const QString& folder);

  private:
    void poll();
    bool run(const QString& command);
    void reply(const QString& line) const;

    QString folder_;
    qint64 readUpTo_ = 0;
    QString pending_;
    QTimer timer_;
};
