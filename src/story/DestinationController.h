#pragma once
// The switches of one mission step. It has no behaviour of its own: the
// step's MissionText reads them on zone entries and at start, and the
// player's PickController reads them when the step is used through the
// cross-hair.
#include "platform/scene/Component.h"

class DestinationController : public platform::Component {
public:
    bool Pickable = false;       // after being used, the target is also picked up
    bool needItemHold = false;   // the placement needs a carried item (clear: empty hands)
    bool levelWin = false;       // used while carrying: the item is consumed and the level won
    bool placeAction = false;    // using it is a placement (on the baby: picking it up)
    bool pickWin = false;        // using it wins the level
    bool storyMission = false;   // opens the story book when the step starts
    bool triggerBaby = false;    // anything entering the zone fires the step
    bool babySound = false;      // a placement plays the baby's sound
    bool removePath = false;     // stop drawing the path line
    bool showPath = false;       // draw the path line again
    bool phoneAnswer = false;    // using it answers the phone
    bool updateText = false;     // OnInteractItem also shows the step's text
    bool dropObject = false;     // the player entering throws the carried item
    bool playerTrigger = false;  // the player entering the zone fires the step
    bool diaperFloat = false;    // a placement hides the controls for the diaper's flight
    bool appearToy = false;      // the player entering starts the toy
    bool fireCool = false;       // the player entering puts the fire out and wins in 3 s
    bool assignLayer = false;    // a placement makes the step's layerObject usable
    bool dropButton = false;     // OnInteractItem greys the drop button out
    bool horrorEffect = false;   // the player entering starts the scare
};
