#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

namespace Orbel::Document {

// One signal connection made through Node::connect_p, kept by the sender and
// by the receiver. The texts are Qt's encoded signatures ("2nodeChanged(int)",
// "1handleNodeChanged(int)"), normalised so that spacing does not make two
// records of one connection.
class ConnectionRecord
{
public:
    ConnectionRecord(QObject* sender, const char* signal, QObject* receiver, const char* method);

    // The encoded signature with its parameter list in Qt's normal form.
    static QByteArray normalized(const char* signature);

    // Equal when both ends still live and all four parts match.
    friend bool operator==(const ConnectionRecord& a, const ConnectionRecord& b)
    {
        return a.sender && a.receiver && a.sender == b.sender && a.receiver == b.receiver
            && a.signal == b.signal && a.method == b.method;
    }

    QPointer<QObject> sender;
    QByteArray signal;
    QPointer<QObject> receiver;
    QByteArray method;
};

} // namespace Orbel::Document

// Both pointers and both texts move by plain copy: a growing list moves its
// records instead of copying them one by one.
Q_DECLARE_TYPEINFO(Orbel::Document::ConnectionRecord, Q_RELOCATABLE_TYPE);
