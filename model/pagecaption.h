// The caption of an entity form's page, from the model's "PAGE:<entity>:<page>" option.
#pragma once

struct TEntity;

// The option's value without "&" marks, or "Details"; shared result, overwritten by the next call.
const char* PageCaption(const TEntity* entity, int page);
