#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The screens a user sees before having done anything, after the tour's own
// user has filled them all: the tour's phone becomes a new device (it
// forgets the device identifier and the login token that the keychain
// keeps, as a phone that never ran an application of the maker has none),
// and a return from the background logs it in, so that the service makes it
// a new user with only the welcome beans. Then the exchange records with
// their placeholder "您还没有兑换任何奖品"; the message centre once the user
// has deleted the messages every user is sent (a long press on each, "删除"),
// with only its ask row and the placeholder "提点宝贵的意见"; and the income
// log's spending list with its placeholder (the welcome beans are the user's
// one income). Each screen is pushed on the root navigation as the account
// tab pushes it.
class NewUserTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
