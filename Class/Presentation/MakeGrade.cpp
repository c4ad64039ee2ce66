/*
 * Overrides only to call through to the base view controller and adds no behaviour.
 */
#include "Presentation/MakeGrade.h"

std::shared_ptr<MakeGrade> MakeGrade::create()
{
    return std::make_shared<MakeGrade>();
}

void MakeGrade::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
}

void MakeGrade::didReceiveMemoryWarning()
{
    kit::ViewController::didReceiveMemoryWarning();
}
