#pragma once

#include "UI/ViewController.h"

// An empty screen: a plain view and nothing on it.
class MakeGrade : public kit::ViewController {
public:
    static std::shared_ptr<MakeGrade> create();

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
};
