#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSharedData>

namespace Orbel::Document {

// One signal connection made through Node::connect_p, kept by the sender and
// by the receiver. The texts are Qt's encoded signatures ("2nodeChanged(int)",
// "1handleNodeChanged(int)"), normalised so that spacing does not make two
// records of one connection.
class ConnectionRecord
{
public:
    // A signature text shared by the records that name it: a large document
    // keeps tens of thousands of records over a handful of texts.
    class Signature
    {
    public:
        Signature() = default;
        // Shares the text with earlier signatures of it where it can.
        Signature(const QByteArray& text);

        const QByteArray& text() const
        {
            static const QByteArray none;
            return m_d ? m_d->text : none;
        }
        operator const QByteArray&() const { return text(); }

        friend bool operator==(const Signature& a, const Signature& b)
        {
            return a.m_d == b.m_d || a.text() == b.text();
        }

    private:
        struct Data : QSharedData
        {
            QByteArray text;
        };
        QExplicitlySharedDataPointer<Data> m_d;
    };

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
    Signature signal;
    QPointer<QObject> receiver;
    Signature method;
};

} // namespace Orbel::Document

// Both pointers and both texts move by plain copy: a growing list moves its
// records instead of copying them one by one.
Q_DECLARE_TYPEINFO(Orbel::Document::ConnectionRecord, Q_RELOCATABLE_TYPE);
