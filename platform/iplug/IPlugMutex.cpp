#include "platform/iplug/IPlugMutex.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace {

// Every instance of a process meets the same system, so one line says it for
// all of them.
std::atomic_flag gFallbackTold = ATOMIC_FLAG_INIT;

void TellFallback(int error)
{
    if (gFallbackTold.test_and_set(std::memory_order_relaxed)) return;
    const std::string why = std::generic_category().message(error);
    std::fprintf(stderr,
                 "Skarn::FX: the system refused a priority-inheriting instance mutex (%s); using a plain one, so "
                 "the audio thread may wait behind a pre-empted editor or host thread\n",
                 why.c_str());
}

// 0, or the error with which the system refused.
int InitInheriting(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    if (error != 0) return error;
    error = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    if (error == 0) error = pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return error;
}

} // namespace

IPlugMutex::IPlugMutex()
{
    const int refused = InitInheriting(&mMutex);
    if (refused == 0) return;
    TellFallback(refused);
    const int error = pthread_mutex_init(&mMutex, nullptr);
    if (error != 0) throw std::system_error(error, std::generic_category(), "instance mutex");
}

IPlugMutex::~IPlugMutex()
{
    pthread_mutex_destroy(&mMutex);
}

void IPlugMutex::Refused(int error)
{
    throw std::system_error(error, std::generic_category(), "instance mutex");
}
