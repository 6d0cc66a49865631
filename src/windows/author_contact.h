#pragma once

// How users reach the author, as the help text and the update hint give it.
#define VANTELO_AUTHOR_QQ "2851730624"
#define VANTELO_AUTHOR_EMAIL "author@vantelo-publisher.example"
