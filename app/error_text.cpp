/*
 * Rethrows the exception being handled to sort it into out-of-memory, standard or other, and picks
 * its text.
 */
#include "app/error_text.h"

#include "app/message_texts.h"

#include <exception>
#include <new>

QString CaughtErrorText()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryText;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}
