#include "render/native_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace tq {

std::filesystem::path ToFileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString FromFileSystemPath(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QVariant PathToVariant(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    // A QString would turn bytes that are not UTF-8 into replacement characters.
    return QByteArray::fromStdString(path.native());
#endif
}

std::filesystem::path PathFromVariant(const QVariant& value)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(value.toString().toStdWString());
#else
    return std::filesystem::path(value.toByteArray().toStdString());
#endif
}

QString JoinedPath(const QString& directory, const QString& fileName)
{
    QString joined = QDir::fromNativeSeparators(directory);
    if (!joined.endsWith(u'/'))
        joined += u'/';
    return QDir::toNativeSeparators(joined + fileName);
}

} // namespace tq
